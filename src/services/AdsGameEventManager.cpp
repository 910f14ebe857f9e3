#include "services/AdsGameEventManager.h"

namespace wf {

std::unique_ptr<CallbackList<AdsGameEventManager::Handler, AdsGameEventManager::Handler>>
    AdsGameEventManager::_onShowRewardAd;
std::unique_ptr<CallbackList<>> AdsGameEventManager::_onRewardLoaded;

void AdsGameEventManager::AddOnShowRewardAd(Object* owner, std::function<void(Handler, Handler)> handler) {
  if (!_onShowRewardAd) _onShowRewardAd = std::make_unique<CallbackList<Handler, Handler>>();
  _onShowRewardAd->Add(owner, std::move(handler));
}

void AdsGameEventManager::OnShowRewardAd(Handler onSuccess, Handler onFailure) {
  if (_onShowRewardAd) _onShowRewardAd->Raise(std::move(onSuccess), std::move(onFailure));
}

void AdsGameEventManager::AddOnRewardLoaded(Object* owner, std::function<void()> handler) {
  if (!_onRewardLoaded) _onRewardLoaded = std::make_unique<CallbackList<>>();
  _onRewardLoaded->Add(owner, std::move(handler));
}

void AdsGameEventManager::OnRewardLoaded() {
  if (_onRewardLoaded) _onRewardLoaded->Raise();
}

}  // namespace wf
