/*
 * Start-up runs once, from Start, and only if a settings store exists: the segment is initialised,
 * then saved data is loaded, then the ads are wired, and the controller comes last. The controller
 * is handed a callback into the interstitial check, which is also what lets a waiting stage-start
 * event go out.
 */
#include "foundation/GameMainManager.h"

#include "foundation/GameDataManager.h"
#include "foundation/GlobalExceptionHandler.h"
#include "foundation/SaveDataManager.h"
#include "foundation/TimeManager.h"
#include "foundation/UserSegment.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace wf {

Ref<GameMainManager> GameMainManager::_instance;

GameMainManager::AdHooks& GameMainManager::Hooks() {
  static AdHooks hooks;  // a function's static: installed from static initialisers of other files
  return hooks;
}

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
  if (!SaveDataManager::HasStore()) {
    Log::Error(std::string("The game does not start: ") + SaveDataManager::NO_STORE);
    return;
  }
  _isInitialize = true;
  if (UserSegment* segment = _userSegment.Get()) segment->Initialize();
  SaveDataManager::LoadData();
  if (Hooks().wireRewardedAds) Hooks().wireRewardedAds(*this);
  GameReset();
}

void GameMainManager::GameReset() {
  IInGameManager* controller = _inGameManager.Value();
  if (!controller) return;
  controller->Initialize();  // does its work only the first time on a controller
  controller->SetTryShowInterstitialAdAction([this] { TryShowInterstitialAd(); });
}

void GameMainManager::TryShowInterstitialAd() {
  TimeManager* time = TimeManager::instance();
  // At 29 s, or without a TimeManager, the stage start goes out at once and the time keeps
  // counting. From 30 s the hook is asked, and the event is sent here only if no ad is shown.
  if (!time || time->elapsedTime < INTERSTITIAL_INTERVAL) {
    GameDataManager::TryEventStageStart();
    return;
  }
  if (!Hooks().showInterstitialAd || !Hooks().showInterstitialAd()) GameDataManager::TryEventStageStart();
  // Starts over even when no ad was shown, so the next attempt is again 30 s away.
  time->elapsedTime = 0;
}

void GameMainManager::SceneReload() {
  world().LoadScene(world().sceneName());
  GameReset();
}

}  // namespace wf
