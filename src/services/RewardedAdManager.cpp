/*
 * Keeps a rewarded ad loaded and routes the outcome of a show to the caller's two handlers.
 * InterstitialAdManager calls InitializeRewardedAds once the SDK is up, so there is no Start here.
 * ShowReward puts the handlers into two lists; the reward event runs the success list and drops
 * the failure list, while a close without a reward does the opposite. When no ad is ready, the
 * failure handler runs at once and nothing is kept.
 */
#include "services/RewardedAdManager.h"

#include <stdexcept>

#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "services/AdSingleton.h"
#include "services/InterstitialAdManager.h"
#include "services/StatbookManager.h"

namespace wf {

Ref<RewardedAdManager> RewardedAdManager::_instance;

void RewardedAdManager::Describe(ComponentFields<RewardedAdManager>&) {}
WF_REGISTER_COMPONENT(RewardedAdManager)

void RewardedAdManager::Awake() { ClaimAdSingleton(_instance, this); }

void RewardedAdManager::InitializeRewardedAds() {
  Services* s = world().GetSystem<Services>();
  if (!s) return;
  adUnitId = s->settings().RewardedAdUnit();
  FullscreenAdEvents& ev = s->ads().rewardedEvents();
  // Lets through only events of this manager's own ad unit, compared with adUnitId as it is when
  // the event arrives.
  auto mine = [this](const std::string& unit) { return unit == adUnitId; };
  ev.loaded.Add(this, [this, mine](const std::string& u, const AdInfo& i) {
    if (mine(u)) OnRewardedAdLoadedEvent(i);
  });
  ev.loadFailed.Add(this, [this, mine](const std::string& u, const AdError&) {
    if (mine(u)) OnRewardedAdLoadFailedEvent();
  });
  ev.displayed.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnRewardedAdDisplayedEvent();
  });
  ev.displayFailed.Add(this, [this, mine](const std::string& u, const AdError&, const AdInfo&) {
    if (mine(u)) OnRewardedAdFailedToDisplayEvent();
  });
  ev.clicked.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnRewardedAdClickedEvent();
  });
  ev.hidden.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnRewardedAdHiddenEvent();
  });
  // The amount and kind in AdReward are not used; the arrival of the event alone grants the
  // reward.
  ev.rewardReceived.Add(this, [this, mine](const std::string& u, const AdReward&, const AdInfo&) {
    if (mine(u)) OnRewardedAdReceivedRewardEvent();
  });
  ev.revenuePaid.Add(this, [this, mine](const std::string& u, const AdInfo& i) {
    if (mine(u)) OnRewardedAdRevenuePaidEvent(i);
  });
  // Comes after the registrations, so the result of this first load finds its handlers.
  LoadRewardedAd();
}

// Polls the delay that a failed load started, in unscaled time so that a paused game still
// retries.
void RewardedAdManager::Update() {
  if (_retry.Tick(world().time().unscaledDeltaTime)) LoadRewardedAd();
}

void RewardedAdManager::LoadRewardedAd() {
  if (Services* s = world().GetSystem<Services>()) s->ads().LoadRewardedAd(adUnitId);
}

void RewardedAdManager::AddOnLoadedCallback(Object* owner, std::function<void()> handler) {
  _onLoaded.Add(owner, std::move(handler));
}
// Ties the handler to no owner. Code whose object can go away before this manager should use the
// overload with an owner.
void RewardedAdManager::AddOnLoadedCallback(std::function<void()> handler) { _onLoaded.Add(std::move(handler)); }

// Calling an empty std::function throws std::bad_function_call, so one is kept out of the list and
// callers may pass none.
void RewardedAdManager::AddCallBack(CallbackList<>& events, Handler callback) {
  if (callback) events.Add(std::move(callback));
}

// Emptying the list makes its entries one-shot: a repeated event finds nothing left to run.
void RewardedAdManager::OnEvent(CallbackList<>& events) {
  events.Raise();
  events.Clear();
}

void RewardedAdManager::TrackAdRevenue(const AdInfo& info) {
  // The same record as an interstitial's.
  if (InterstitialAdManager* i = InterstitialAdManager::instance()) {
    // Preferred route, so that both ad kinds share one place that builds the record; the code
    // below serves when no interstitial manager exists.
    i->TrackAdRevenue(info);
    return;
  }
  if (Services* s = world().GetSystem<Services>()) {
    // The braces fill the record by position: source, revenue, currency, network, ad unit,
    // placement. Reordering the record's fields would break this line but not the named
    // assignments in InterstitialAdManager.
    s->attribution().TrackAdRevenue({s->attribution().MediationSource(), info.revenue, "USD", info.networkName,
                                     info.adUnitIdentifier, info.placement});
  }
}

void RewardedAdManager::ShowReward(Handler onSuccess, Handler onfailure) {
  try {
    Services* s = world().GetSystem<Services>();
    if (!s) throw std::runtime_error("no ad service");
    StatbookManager* stats = StatbookManager::instance();
    if (s->ads().IsRewardedAdReady(adUnitId)) {
      if (stats) stats->EventWatchReward(true);
      // Cleared for each show; a true left from an earlier ad would make the close of this one
      // return without running the failure handler.
      _isReceivedReward = false;
      // Shown before the handlers are moved into the lists: if this call throws, onfailure is
      // still intact for the catch block and nothing stays queued.
      s->ads().ShowRewardedAd(adUnitId);
      AddCallBack(_onReceivedReward, std::move(onSuccess));
      AddCallBack(_onFailureReward, std::move(onfailure));
    } else {
      if (stats) stats->EventWatchReward(false);
      GameDataManager::TryEventStageStart();
      if (onfailure) onfailure();
    }
  } catch (const std::exception& e) {
    if (Services* s = world().GetSystem<Services>())
      s->crashReporter().RecordNonFatal("Exception", e.what(), "RewardedAdManager.ShowReward");
    Log::Error(std::string("Show Inste Error Catch: ") + e.what());
    if (onfailure) onfailure();
  }
}

// The info is stored and the retry state updated before listeners hear of the load.
void RewardedAdManager::OnRewardedAdLoadedEvent(const AdInfo& info) {
  _adInfo = info;
  _retry.OnLoaded();
  _onLoaded.Raise();
}

void RewardedAdManager::OnRewardedAdLoadFailedEvent() { _retry.OnFailed(); }

// A failed display only loads again: both handlers stay for the next shown ad's reward or close.
void RewardedAdManager::OnRewardedAdFailedToDisplayEvent() { LoadRewardedAd(); }

// The flag is what the later close event checks. The failure list is dropped here, so that close
// has nothing to report.
void RewardedAdManager::OnRewardedAdReceivedRewardEvent() {
  _isReceivedReward = true;
  OnEvent(_onReceivedReward);
  ResetEvent(_onFailureReward);
}

// The next load is requested first, whatever the outcome. With no reward received, the failure
// handlers run and the success list is emptied, so a reward event arriving after the close would
// run nothing.
void RewardedAdManager::OnRewardedAdHiddenEvent() {
  LoadRewardedAd();
  if (_isReceivedReward) return;
  OnEvent(_onFailureReward);
  ResetEvent(_onReceivedReward);
}

}  // namespace wf
