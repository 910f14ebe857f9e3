// LocalAdNetwork: an ad network that runs on this machine. Loads take the configured time and
// fill at the configured rate (seeded draws); a shown interstitial can be closed after its close
// delay, a rewarded ad grants its reward when its countdown ends; banners refresh themselves.
// Headless, shown ads close on their own. Every callback is posted to the service queue.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/IAdNetwork.h"

namespace wf {

class ServiceQueue;
class ServiceSettings;

class LocalAdNetwork final : public IAdNetwork {
 public:
  enum class Kind { Interstitial = 0, Rewarded = 1, Banner = 2 };

  LocalAdNetwork(ServiceQueue& queue, const ServiceSettings& settings, bool headless, uint32_t seed);

  CallbackList<>& sdkInitialized() override { return _sdkInitialized; }
  FullscreenAdEvents& interstitialEvents() override { return _interstitial; }
  FullscreenAdEvents& rewardedEvents() override { return _rewarded; }
  BannerAdEvents& bannerEvents() override { return _banner; }

  void SetSdkKey(const std::string& key) override { _sdkKey = key; }
  void SetUserId(const std::string& userId) override { _userId = userId; }
  void Initialize() override;
  bool IsInitialized() const override { return _initialized; }

  void LoadInterstitial(const std::string& adUnitId) override { Load(Kind::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "") override {
    Show(Kind::Interstitial, adUnitId, placement);
  }
  void LoadRewardedAd(const std::string& adUnitId) override { Load(Kind::Rewarded, adUnitId); }
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "") override {
    Show(Kind::Rewarded, adUnitId, placement);
  }

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;

  // ---- what the window overlay draws and the player's actions on it
  struct ShownAd {
    bool rewarded = false;
    std::string adUnit;
    AdInfo info;
    double elapsed = 0;   // seconds on screen
    double duration = 0;  // close delay (interstitial) or countdown (rewarded)
    bool rewardGranted = false;
    bool closable = false;
  };
  std::optional<ShownAd> shownAd() const;
  // The close (or, on a rewarded ad before its reward, skip) button. False when not allowed yet.
  bool CloseShownAd();
  void ClickShownAd();

  struct BannerView {
    std::string adUnit;
    BannerPosition position = BannerPosition::BottomCenter;
    Color background;
    bool expanded = false;
    std::string networkName;
  };
  // Banners that are shown and have an ad.
  std::vector<BannerView> visibleBanners() const;
  void ClickBanner(const std::string& adUnitId);
  void CollapseBanner(const std::string& adUnitId);
  // A full-screen ad or an expanded banner covers the game.
  bool overlayActive() const;

  struct Stats {
    int loads = 0, fills = 0, noFills = 0, shows = 0, displayFailures = 0, rewards = 0, closes = 0,
        impressions = 0;
    double revenue = 0;
  };
  const Stats& stats(Kind kind) const { return _stats[size_t(kind)]; }
  static const char* KindName(Kind kind);

 private:
  enum class State { Idle, Loading, Ready, Showing };
  struct Unit {
    State state = State::Idle;
    AdInfo info;
    uint64_t loadId = 0;
  };
  struct Showing {
    uint64_t id;
    Kind kind;
    std::string adUnit;
    AdInfo info;
    double startedAt;
    bool rewardGranted = false;
    bool closing = false;
  };
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    Color background = kBlack;
    bool visible = false, loaded = false, expanded = false, impressionPending = false, refreshDue = false;
    uint64_t generation = 0;
    AdInfo info;
  };

  FullscreenAdEvents& EventsOf(Kind kind) { return kind == Kind::Rewarded ? _rewarded : _interstitial; }
  std::string Where(Kind kind, const char* what) const;
  std::optional<AdError> CheckUnit(const std::string& adUnitId) const;
  void Load(Kind kind, const std::string& adUnitId);
  void Show(Kind kind, const std::string& adUnitId, const std::string& placement);
  void FailDisplay(Kind kind, const std::string& adUnitId, const std::string& placement, AdError error);
  void FinishShow(uint64_t showId);
  void LoadBanner(const std::string& adUnitId);
  void MaybeBannerImpression(const std::string& adUnitId);
  AdInfo MakeInfo(Kind kind, const std::string& adUnitId) const;
  double Uniform();

  ServiceQueue& _queue;
  const ServiceSettings& _settings;
  bool _headless;
  std::mt19937 _random;

  CallbackList<> _sdkInitialized;
  FullscreenAdEvents _interstitial, _rewarded;
  BannerAdEvents _banner;

  std::string _sdkKey, _userId;
  bool _initializing = false, _initialized = false;
  std::map<std::pair<Kind, std::string>, Unit> _units;
  std::map<std::string, Banner> _banners;
  std::optional<Showing> _shown;
  uint64_t _nextId = 0;
  std::array<Stats, 3> _stats;
};

}  // namespace wf
