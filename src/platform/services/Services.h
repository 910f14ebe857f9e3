// Services: the platform services of the running game (ad network, attribution, analytics, crash
// reporter, in-app review, haptics), each behind its interface with a local implementation. A
// World system: queued service callbacks run in the frame's service step (after Update), and the
// records written in a frame are committed at its end.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/WorldSystem.h"
#include "platform/services/IAdNetwork.h"
#include "platform/services/IAnalytics.h"
#include "platform/services/IAttribution.h"
#include "platform/services/ICrashReporter.h"
#include "platform/services/IHaptics.h"
#include "platform/services/IReviewService.h"
#include "platform/services/ServiceSettings.h"

namespace wf {

class ServiceQueue;
class ServicesDatabase;
class LocalAdNetwork;
class LocalAttribution;
class LocalAnalytics;
class LocalCrashReporter;
class LocalReviewService;
class SdlHaptics;
class ServicesOverlay;

struct ServicesConfig {
  std::string dataDirectory;                          // services.db and crashes/ live here; empty = in memory
  std::string defaultsFile;                           // assets/services.json
  const ServiceSettings::Values* settings = nullptr;  // live store values (SettingsStore::All())
  bool headless = true;      // shown ads close themselves; review completes without a dialog
  uint32_t seed = 12345;     // the ad network's draws
  bool hapticDevice = true;  // false: never probe SDL haptic devices (nor does a headless run)
  int uiLayer = 5;           // the "UI" layer: presses on the overlay count as UI touches
};

class Services final : public WorldSystem {
 public:
  // Throws std::runtime_error when the defaults file is missing or invalid (it names the field).
  explicit Services(const ServicesConfig& config);
  ~Services() override;
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  IAdNetwork& ads();
  IAttribution& attribution();
  IAnalytics& analytics();
  ICrashReporter& crashReporter();
  IReviewService& review();
  IHaptics& haptics();
  const ServiceSettings& settings() const { return _settings; }

  // The local implementations (the overlay, tests, the state dump).
  LocalAdNetwork& localAds() { return *_ads; }
  LocalReviewService& localReview() { return *_review; }
  LocalAnalytics& localAnalytics() { return *_analytics; }
  LocalAttribution& localAttribution() { return *_attribution; }
  LocalCrashReporter& localCrashReporter() { return *_crashes; }
  SdlHaptics& localHaptics() { return *_haptics; }
  ServicesDatabase& database() { return *_db; }
  ServiceQueue& queue() { return *_queue; }

  // Advances service time by dt real seconds and runs what is due (AfterUpdate does this).
  void Step(double dt);
  void AfterUpdate(World& world) override;
  void EndFrame(World& world) override;
  void Shutdown(World& world) override;

  // A full-screen ad, an expanded banner or the rating dialog covers the game: game input waits.
  bool overlayActive() const;
  // The window's UI for ads and the rating dialog (none headless, or before the first frame of
  // a world with a UI event system).
  ServicesOverlay* overlay() { return _overlay.get(); }

  // A JSON object: events sent this run (in order, typed parameters), user properties, revenue
  // records, crash report counts, vibrations, review requests and ad counters.
  std::string DumpState() const;

 private:
  ServiceSettings _settings;
  std::unique_ptr<ServiceQueue> _queue;
  std::unique_ptr<ServicesDatabase> _db;
  std::unique_ptr<LocalAdNetwork> _ads;
  std::unique_ptr<LocalAttribution> _attribution;
  std::unique_ptr<LocalAnalytics> _analytics;
  std::unique_ptr<LocalCrashReporter> _crashes;
  std::unique_ptr<LocalReviewService> _review;
  std::unique_ptr<SdlHaptics> _haptics;
  std::unique_ptr<ServicesOverlay> _overlay;
  bool _headless;
  int _uiLayer;
};

}  // namespace wf
