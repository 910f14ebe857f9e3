// StageBanner: the banner at the bottom of the screen. Shown on every load (with its watch
// event); the debug menu shows and hides it. One per process; survives scene loads.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"
#include "platform/services/AdInfo.h"

namespace wf {

class StageBanner : public Behaviour {
  WF_COMPONENT(StageBanner)

 public:
  static StageBanner* instance() { return _instance.Get(); }

  void InitializeBannerAds();
  void showads();
  void DebugHideAds();
  void checkads();
  void AddOnLoadedCallback(Object* owner, std::function<void()> handler);
  double GetAdRevenue() const { return _adInfo ? _adInfo->revenue * 1000.0 : -1.0; }

  void OnBannerAdLoadedEvent(const AdInfo& info);
  void OnBannerAdLoadFailedEvent() {}
  void OnBannerAdClickedEvent() {}
  void OnBannerAdRevenuePaidEvent() {}
  void OnBannerAdExpandedEvent() {}
  void OnBannerAdCollapsedEvent() {}

  std::string bannerAdUnitId;

 protected:
  void Awake() override;

 private:
  std::optional<AdInfo> _adInfo;
  CallbackList<> _onLoaded;
  bool _handlersAdded = false;
  static Ref<StageBanner> _instance;
};

}  // namespace wf
