// AdsGameEventManager: the static bridge through which game code asks for a rewarded ad (with a
// success and a failure handler) without knowing the ad components, and learns that one loaded.
#pragma once
#include <functional>
#include <memory>

#include "platform/scene/CallbackList.h"

namespace wf {

class AdsGameEventManager {
 public:
  using Handler = std::function<void()>;

  static void AddOnShowRewardAd(Object* owner, std::function<void(Handler, Handler)> handler);
  // Runs the list with both handlers; with no handler registered neither is called.
  static void OnShowRewardAd(Handler onSuccess, Handler onFailure);
  static void AddOnRewardLoaded(Object* owner, std::function<void()> handler);
  static void OnRewardLoaded();

 private:
  static std::unique_ptr<CallbackList<Handler, Handler>> _onShowRewardAd;
  static std::unique_ptr<CallbackList<>> _onRewardLoaded;
};

}  // namespace wf
