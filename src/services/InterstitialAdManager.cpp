/*
 * Carries the interstitial from SDK start-up to close and back to loading. Start subscribes to the
 * SDK's initialised signal, which then registers the interstitial handlers, requests the first
 * load and starts the banner and the rewarded ads. After that the cycle feeds itself: a close or a
 * failed display asks for the next ad, and a failed load goes to _retry, which Update polls.
 * ShowAd also carries a pending stage start event: it goes out at once when no ad can be shown,
 * otherwise when the ad closes or fails to display.
 */
#include "services/InterstitialAdManager.h"

#include <stdexcept>

#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "services/AdSingleton.h"
#include "services/RewardedAdManager.h"
#include "services/StageBanner.h"
#include "services/StatbookManager.h"

namespace wf {

Ref<InterstitialAdManager> InterstitialAdManager::_instance;

void InterstitialAdManager::Describe(ComponentFields<InterstitialAdManager>& f) {
  f.Field("_stageBanner", &InterstitialAdManager::_stageBanner);
  f.Field("_rewardedAdManager", &InterstitialAdManager::_rewardedAdManager);
}
WF_REGISTER_COMPONENT(InterstitialAdManager)

void InterstitialAdManager::Awake() { _claimed = ClaimAdSingleton(_instance, this); }

// Only the copy that won the claim in Awake starts the SDK; a duplicate, whose object is already
// marked for destruction, stops at the check.
void InterstitialAdManager::Start() {
  Services* s = world().GetSystem<Services>();
  if (!_claimed || !s) return;
  IAdNetwork& ads = s->ads();
  // Subscribed before Initialize, so a signal raised during that call is not missed.
  ads.sdkInitialized().Add(this, [this] { OnSdkInitialized(); });
  ads.SetSdkKey(s->settings().SdkKey());
  ads.SetUserId("USER_ID");
  ads.Initialize();
}

// The banner and rewarded managers are optional references: an unset one is skipped and the
// interstitial still works.
void InterstitialAdManager::OnSdkInitialized() {
  Log::Info("Ad SDK initialised");
  InitializeInterstitialAds();
  if (StageBanner* b = _stageBanner.Get()) b->InitializeBannerAds();
  if (RewardedAdManager* r = _rewardedAdManager.Get()) r->InitializeRewardedAds();
}

void InterstitialAdManager::InitializeInterstitialAds() {
  Services* s = world().GetSystem<Services>();
  adUnitId = s->settings().InterstitialAdUnit();
  FullscreenAdEvents& ev = s->ads().interstitialEvents();
  // Events carry the id of their ad unit, and those of other units are ignored. The lambda holds
  // this, not a copy of the id, so it compares with the value adUnitId has when the event arrives.
  auto mine = [this](const std::string& unit) { return unit == adUnitId; };
  ev.loaded.Add(this, [this, mine](const std::string& u, const AdInfo& i) {
    if (mine(u)) OnInterstitialLoadedEvent(i);
  });
  ev.loadFailed.Add(this, [this, mine](const std::string& u, const AdError&) {
    if (mine(u)) OnInterstitialLoadFailedEvent();
  });
  ev.displayed.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnInterstitialDisplayedEvent();
  });
  ev.displayFailed.Add(this, [this, mine](const std::string& u, const AdError&, const AdInfo&) {
    if (mine(u)) OnInterstitialAdFailedToDisplayEvent();
  });
  ev.clicked.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnInterstitialClickedEvent();
  });
  ev.hidden.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnInterstitialHiddenEvent();
  });
  ev.revenuePaid.Add(this, [this, mine](const std::string& u, const AdInfo& i) {
    if (mine(u)) OnBannerAdRevenuePaidEvent(i);
  });
  // Requested last, when every handler is in place to hear the answer.
  LoadInterstitial();
}

void InterstitialAdManager::Update() {
  // Unscaled time keeps the retry delay running while the game's time scale is lowered or zero.
  if (_retry.Tick(world().time().unscaledDeltaTime)) LoadInterstitial();
}

void InterstitialAdManager::LoadInterstitial() {
  if (Services* s = world().GetSystem<Services>()) s->ads().LoadInterstitial(adUnitId);
}

void InterstitialAdManager::AddOnLoadedCallback(Object* owner, std::function<void()> handler) {
  _onLoaded.Add(owner, std::move(handler));
}

// Scales the last loaded ad's revenue to a thousand impressions: 0.004 gives 4.0. Before the first
// load it is -1.0, which tells "no ad yet" from an ad worth 0.
double InterstitialAdManager::GetAdRevenue() const { return _adInfo ? _adInfo->revenue * 1000.0 : -1.0; }

// Works from the info passed in, not from _adInfo, which may already describe a later ad.
// RewardedAdManager sends its revenue through here too.
void InterstitialAdManager::TrackAdRevenue(const AdInfo& info) {
  Services* s = world().GetSystem<Services>();
  if (!s) return;
  AdRevenueRecord r;
  r.source = s->attribution().MediationSource();
  r.revenue = info.revenue;
  r.currency = "USD";
  r.network = info.networkName;
  r.adUnit = info.adUnitIdentifier;
  r.placement = info.placement;
  s->attribution().TrackAdRevenue(r);
}

// _adInfo is stored before the listeners run, so one that calls GetAdRevenue sees the new ad.
void InterstitialAdManager::OnInterstitialLoadedEvent(const AdInfo& info) {
  _adInfo = info;
  _retry.OnLoaded();
  _onLoaded.Raise();
}

// Nothing is loaded here; the next request comes from Update once the delay in _retry has passed.
void InterstitialAdManager::OnInterstitialLoadFailedEvent() { _retry.OnFailed(); }
// An ad that could not be shown must not swallow the owed stage start (nothing else sends it).
void InterstitialAdManager::OnInterstitialAdFailedToDisplayEvent() {
  LoadInterstitial();
  GameDataManager::TryEventStageStart();
}
void InterstitialAdManager::OnBannerAdRevenuePaidEvent(const AdInfo& info) { TrackAdRevenue(info); }

void InterstitialAdManager::OnInterstitialHiddenEvent() {
  LoadInterstitial();
  GameDataManager::TryEventStageStart();
}

void InterstitialAdManager::ShowAd() {
  bool stageStartSent = false;
  try {
    Services* s = world().GetSystem<Services>();
    if (!s) throw std::runtime_error("no ad service");
    StatbookManager* stats = StatbookManager::instance();
    if (s->ads().IsInterstitialReady(adUnitId)) {
      if (stats) stats->EventWatchInste(true);
      s->ads().ShowInterstitial(adUnitId);
    } else {
      if (stats) stats->EventWatchInste(false);
      // Set before the call, so a throw from the call itself already counts as sent.
      stageStartSent = true;
      GameDataManager::TryEventStageStart();
    }
  } catch (const std::exception& e) {
    // Looked up again because a missing Services is one of the errors that land here; the log line
    // below is written either way.
    if (Services* s = world().GetSystem<Services>())
      s->crashReporter().RecordNonFatal("Exception", e.what(), "InterstitialAdManager.ShowAd");
    Log::Error(std::string("Show Inste Error Catch: ") + e.what());
    // No ad will close after a failed show: the owed stage start goes now (not twice when it
    // was the stage start itself that failed).
    if (!stageStartSent) GameDataManager::TryEventStageStart();
  }
}

}  // namespace wf
