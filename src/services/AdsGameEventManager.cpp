#include "services/AdsGameEventManager.h"

#include "foundation/GameMainManager.h"
#include "services/InterstitialAdManager.h"
#include "services/RewardedAdManager.h"

namespace wf {

namespace {

// Start-up asks for the ad components through these hooks (it lives in a lower folder).
const bool kAdHooksInstalled = [] {
  GameMainManager::AdHooks hooks;
  hooks.wireRewardedAds = [](GameMainManager& owner) {
    AdsGameEventManager::AddOnShowRewardAd(
        &owner, [](AdsGameEventManager::Handler ok, AdsGameEventManager::Handler fail) {
          if (RewardedAdManager* rewarded = RewardedAdManager::instance()) {
            rewarded->ShowReward(std::move(ok), std::move(fail));
          } else if (fail) {
            fail();  // no ad manager in this process: the request must still be answered
          }
        });
    // Owned by the start-up component: the rewarded manager outlives the scene, and each load
    // adds its own relay; the relays of unloaded scenes must stay silent or every load
    // announces once more.
    if (RewardedAdManager* rewarded = RewardedAdManager::instance())
      rewarded->AddOnLoadedCallback(&owner, &AdsGameEventManager::OnRewardLoaded);
  };
  hooks.showInterstitialAd = [] {
    InterstitialAdManager* ads = InterstitialAdManager::instance();
    if (ads) ads->ShowAd();
    return ads != nullptr;
  };
  GameMainManager::SetAdHooks(std::move(hooks));
  return true;
}();

}  // namespace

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
