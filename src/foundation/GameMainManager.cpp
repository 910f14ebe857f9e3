#include "foundation/GameMainManager.h"

#include "foundation/GameDataManager.h"
#include "foundation/GlobalExceptionHandler.h"
#include "foundation/SaveDataManager.h"
#include "foundation/TimeManager.h"
#include "foundation/UserSegment.h"
#include "platform/scene/World.h"
#include "services/AdsGameEventManager.h"
#include "services/InterstitialAdManager.h"
#include "services/RewardedAdManager.h"
#include "web/InGameManager.h"

namespace wf {

Ref<GameMainManager> GameMainManager::_instance;

void GameMainManager::Describe(ComponentFields<GameMainManager>& f) {
  f.Field("_inGameManager", &GameMainManager::_inGameManager);
  f.Field("_userSegment", &GameMainManager::_userSegment);
}
WF_REGISTER_COMPONENT(GameMainManager)

void GameMainManager::Awake() {
  if (_instance && _instance.Get() != this) {
    world().Destroy(&gameObject());
  } else {
    _instance = this;
  }
  GlobalExceptionHandler::Init();
}

void GameMainManager::Start() { Initialize(); }

void GameMainManager::Initialize() {
  if (_isInitialize) return;
  _isInitialize = true;
  if (UserSegment* segment = _userSegment.Get()) segment->Initialize();
  SaveDataManager::LoadData();
  AdsGameEventManager::AddOnShowRewardAd(this, [this](std::function<void()> ok, std::function<void()> fail) {
    OnShowRewardAd(std::move(ok), std::move(fail));
  });
  // Owned by this component: the rewarded manager outlives the scene, and each load adds its
  // own relay; the relays of unloaded scenes must stay silent or every load announces once more.
  if (RewardedAdManager* rewarded = RewardedAdManager::instance())
    rewarded->AddOnLoadedCallback(this, &AdsGameEventManager::OnRewardLoaded);
  GameReset();
}

void GameMainManager::GameReset() {
  InGameManager* controller = _inGameManager.Get();
  if (!controller) return;
  controller->Initialize();  // does its work only the first time on a controller
  controller->SetTryShowInterstitialAdAction([this] { TryShowInterstitialAd(); });
}

void GameMainManager::OnShowRewardAd(std::function<void()> onSuccess, std::function<void()> onFailure) {
  if (RewardedAdManager* rewarded = RewardedAdManager::instance()) {
    rewarded->ShowReward(std::move(onSuccess), std::move(onFailure));
  } else if (onFailure) {
    onFailure();  // no ad manager in this process: the request must still be answered
  }
}

void GameMainManager::TryShowInterstitialAd() {
  TimeManager* time = TimeManager::instance();
  if (!time || time->elapsedTime < INTERSTITIAL_INTERVAL) {
    GameDataManager::TryEventStageStart();
    return;
  }
  if (InterstitialAdManager* ads = InterstitialAdManager::instance()) {
    ads->ShowAd();
  } else {
    GameDataManager::TryEventStageStart();
  }
  time->elapsedTime = 0;
}

void GameMainManager::SceneReload() {
  world().LoadScene(world().sceneName());
  GameReset();
}

}  // namespace wf
