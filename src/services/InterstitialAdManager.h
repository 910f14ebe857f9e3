// InterstitialAdManager: the interstitial between stages. Starts the ad SDK (then the banner and
// rewarded ads), keeps an interstitial loaded with a growing retry delay, logs every show
// attempt and reports the revenue of paid impressions. One per process; survives scene loads.
#pragma once
#include <optional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"
#include "platform/services/AdInfo.h"
#include "services/AdRetry.h"

namespace wf {

class StageBanner;
class RewardedAdManager;

class InterstitialAdManager : public Behaviour {
  WF_COMPONENT(InterstitialAdManager)

 public:
  static InterstitialAdManager* instance() { return _instance.Get(); }

  void ShowAd();
  void LoadInterstitial();
  void AddOnLoadedCallback(Object* owner, std::function<void()> handler);
  double GetAdRevenue() const;
  void TrackAdRevenue(const AdInfo& adInfo);

  void OnInterstitialLoadedEvent(const AdInfo& info);
  void OnInterstitialLoadFailedEvent();
  void OnInterstitialDisplayedEvent() {}
  void OnInterstitialAdFailedToDisplayEvent();
  void OnInterstitialClickedEvent() {}
  void OnBannerAdRevenuePaidEvent(const AdInfo& info);  // the interstitial's revenue handler
  void OnInterstitialHiddenEvent();

  std::string adUnitId;
  int retryAttempt() const { return _retry.retryAttempt(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnSdkInitialized();
  void InitializeInterstitialAds();

  AdRetry _retry;
  std::optional<AdInfo> _adInfo;
  CallbackList<> _onLoaded;
  Ref<StageBanner> _stageBanner;
  Ref<RewardedAdManager> _rewardedAdManager;
  bool _claimed = false;
  static Ref<InterstitialAdManager> _instance;
};

}  // namespace wf
