/*
 * Builds the local services around one shared queue, database and settings object, then drives
 * them once per frame. AfterUpdate gives the crash reporter its frame number, drains the queue and
 * syncs the overlay; EndFrame commits what was recorded. DumpState turns what the services hold in
 * memory into one JSON document.
 */
#include "platform/services/Services.h"

#include <nlohmann/json.hpp>

#include "platform/scene/World.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/LocalCrashReporter.h"
#include "platform/services/LocalReviewService.h"
#include "platform/services/SdlHaptics.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServicesDatabase.h"
#include "platform/services/ServicesOverlay.h"
#include "platform/ui/UIEventSystem.h"

namespace wf {

// Loading the settings comes first and can throw, in which case no queue, database or service has
// been built yet.
Services::Services(const ServicesConfig& config)
    : _settings(ServiceSettings::Load(config.defaultsFile)), _headless(config.headless), _uiLayer(config.uiLayer) {
  // Only the pointer is kept, so the caller's map must outlive this object. It has to be set
  // before the reads below: the crash report limit and haptic strength are taken once here, and a
  // stored value would otherwise be missed.
  _settings.SetOverrides(config.settings);
  // The queue and database are handed by reference to the services built after them. Both are
  // declared ahead of those services in the class, so they are also destroyed after them.
  _queue = std::make_unique<ServiceQueue>();
  _db = std::make_unique<ServicesDatabase>(config.dataDirectory);
  _ads = std::make_unique<LocalAdNetwork>(*_queue, _settings, config.headless, config.seed);
  _attribution = std::make_unique<LocalAttribution>(*_db);
  _analytics = std::make_unique<LocalAnalytics>(*_db);
  _crashes = std::make_unique<LocalCrashReporter>(config.dataDirectory, _settings.Int("crashes.maxReportsPerRun"));
  _review = std::make_unique<LocalReviewService>(*_queue, *_db, _settings, config.headless);
  // A headless run opens no device (probing haptics opens the kernel's device-event socket).
  _haptics = std::make_unique<SdlHaptics>(config.hapticDevice && !config.headless,
                                          float(_settings.Number("haptics.strength")));
}

Services::~Services() {
  // Runs while every member is still alive. After Shutdown this repeats the same two calls, and
  // Commit returns at once when no transaction is open.
  _queue->Clear();
  _db->Commit();
}

IAdNetwork& Services::ads() { return *_ads; }
IAttribution& Services::attribution() { return *_attribution; }
IAnalytics& Services::analytics() { return *_analytics; }
ICrashReporter& Services::crashReporter() { return *_crashes; }
IReviewService& Services::review() { return *_review; }
IHaptics& Services::haptics() { return *_haptics; }

void Services::Step(double dt) { _queue->Drain(dt); }

void Services::AfterUpdate(World& world) {
  // Set ahead of Step so that queued callbacks already run under this frame's number.
  _crashes->SetFrame(world.time().frameCount);
  // Real time: an ad's countdown does not stop when the game pauses its clock.
  Step(world.time().unscaledDeltaTime);
  // Checked every frame because the UI event system may appear after construction. Syncing after
  // Step lets the overlay see what this frame's callbacks changed.
  if (!_headless && world.GetSystem<UIEventSystem>()) {
    if (!_overlay) _overlay = std::make_unique<ServicesOverlay>(*_ads, *_review, _uiLayer);
    _overlay->Sync(world);
  }
}

// The first record written opens the transaction, so a frame without records normally has nothing
// to commit. If a commit fails and leaves the transaction open, the next frame's call tries again.
void Services::EndFrame(World& world) { _db->Commit(); }

void Services::Shutdown(World& world) {
  _queue->Clear();
  _db->Commit();
}

bool Services::overlayActive() const { return _ads->overlayActive() || _review->dialogOpen(); }

std::string Services::DumpState() const {
  using nlohmann::json;
  // Starting from an explicit array makes a run without events print [] rather than null.
  json events = json::array();
  for (const auto& e : _analytics->eventsThisRun()) {
    json params = json::array();
    for (const auto& p : e.params) {
      json v = {{"name", p.name}};
      // The type is written beside the value: an integer 3 gives "int" and 3, while a NaN gives
      // "double" and null, since JSON has no NaN.
      if (auto* i = std::get_if<int64_t>(&p.value))
        v["type"] = "int", v["value"] = *i;
      else if (auto* d = std::get_if<double>(&p.value))
        v["type"] = "double", v["value"] = *d;
      else
        v["type"] = "text", v["value"] = std::get<std::string>(p.value);
      params.push_back(v);
    }
    events.push_back({{"name", e.name}, {"params", params}});
  }
  json revenue = json::array();
  for (const auto& r : _attribution->recordsThisRun())
    revenue.push_back({{"source", r.source},
                       {"revenue", r.revenue},
                       {"currency", r.currency},
                       {"network", r.network},
                       {"adUnit", r.adUnit},
                       {"placement", r.placement}});
  json ads = json::object();
  for (auto kind :
       {LocalAdNetwork::Kind::Interstitial, LocalAdNetwork::Kind::Rewarded, LocalAdNetwork::Kind::Banner}) {
    const auto& s = _ads->stats(kind);
    ads[LocalAdNetwork::KindName(kind)] = {{"loads", s.loads},
                                           {"fills", s.fills},
                                           {"noFills", s.noFills},
                                           {"shows", s.shows},
                                           {"displayFailures", s.displayFailures},
                                           {"impressions", s.impressions},
                                           {"rewards", s.rewards},
                                           {"closes", s.closes},
                                           {"revenue", s.revenue}};
  }
  // Shares the object with the per-kind entries, so a reader looping over the ad kinds must skip
  // this key.
  ads["initialized"] = _ads->IsInitialized();
  json doc = {
      {"events", events},
      {"userProperties", _analytics->userProperties()},
      {"revenueRecords", revenue},
      {"crashReports",
       {{"nonFatal", _crashes->nonFatalCount()},
        {"fatal", _crashes->fatalCount()},
        {"written", _crashes->writtenCount()}}},
      {"vibrations",
       {{"count", _haptics->count()},
        {"totalMilliseconds", _haptics->totalMilliseconds()},
        {"rumbles", _haptics->rumbles()}}},
      {"reviewRequests",
       {{"requests", _review->requests()}, {"launches", _review->launches()}, {"ratings", _review->ratings()}}},
      {"ads", ads},
  };
  // Present only when a file was moved aside at open, even if reopening then failed and the run
  // records in memory.
  if (!_db->recoveredFrom().empty()) doc["databaseMovedAsideTo"] = _db->recoveredFrom();
  // Prints on a single line. Invalid UTF-8 in a name or value becomes a replacement character; the
  // library's default handler would throw instead.
  return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace wf
