// RewardedAdManager: the rewarded ad that grants an endless-mode life. Keeps one loaded (same
// retry rule as interstitials) and, for the ad being shown, calls exactly one of its two
// handlers: success when the reward arrives before the close, failure otherwise.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"
#include "platform/services/AdInfo.h"
#include "services/AdRetry.h"

namespace wf {

class RewardedAdManager : public Behaviour {
  WF_COMPONENT(RewardedAdManager)

 public:
  using Handler = std::function<void()>;
  static RewardedAdManager* instance() { return _instance.Get(); }

  void InitializeRewardedAds();
  void ShowReward(Handler onSuccess, Handler onfailure);
  void LoadRewardedAd();
  void AddOnLoadedCallback(Object* owner, std::function<void()> handler);
  void AddOnLoadedCallback(std::function<void()> handler);
  // Appends a handler to one of the show's lists (an empty handler is skipped).
  static void AddCallBack(CallbackList<>& events, Handler callback);
  // Runs a list, then empties it.
  static void OnEvent(CallbackList<>& events);
  static void ResetEvent(CallbackList<>& events) { events.Clear(); }
  void TrackAdRevenue(const AdInfo& adInfo);

  void OnRewardedAdLoadedEvent(const AdInfo& info);
  void OnRewardedAdLoadFailedEvent();
  void OnRewardedAdDisplayedEvent() {}
  void OnRewardedAdFailedToDisplayEvent();
  void OnRewardedAdClickedEvent() {}
  void OnRewardedAdHiddenEvent();
  void OnRewardedAdReceivedRewardEvent();
  void OnRewardedAdRevenuePaidEvent(const AdInfo& info) { TrackAdRevenue(info); }

  std::string adUnitId;
  int retryAttempt() const { return _retry.retryAttempt(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  AdRetry _retry;
  std::optional<AdInfo> _adInfo;
  CallbackList<> _onLoaded;
  CallbackList<> _onReceivedReward;
  CallbackList<> _onFailureReward;
  bool _isReceivedReward = false;
  static Ref<RewardedAdManager> _instance;
};

}  // namespace wf
