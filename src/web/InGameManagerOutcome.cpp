// InGameManager: the outcome of a stage (clear and next stage, defeat, undo, continue), the
// enemies' attack notifications, rescuing the web objects from a root about to be destroyed, the
// look-at reset and the review request.
#include "web/InGameManager.h"

#include <cmath>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "feedback/VibrationManager.h"
#include "foundation/CloneSpawner.h"
#include "foundation/GameDataManager.h"
#include "foundation/GameMainManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/paths/PathCart.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "services/InAppReviewManager.h"
#include "services/StatbookManager.h"
#include "web/IInGameUIManager.h"
#include "web/IStageManager.h"
#include "web/Player.h"

namespace wf {

namespace {
constexpr float NEXT_STAGE_DELAY = 2.0f;
constexpr float AFTER_DOWN_DELAY = 0.75f;
constexpr int REVIEW_EVERY_STAGES = 30;
}  // namespace

void InGameManager::OnClearCallback() {
  if (auto* statbook = StatbookManager::instance()) statbook->EventStageClear();
  // The debug loop adds 0 and keeps the same stage number; otherwise stage 7 becomes 8. The number
  // changes at once, before the two-second wait.
  SaveDataManager::SetCurrentStage(SaveDataManager::GetCurrentStage() + (_debugStageLoop ? 0 : 1));
  if (_inGameUiManager) _inGameUiManager->HideInGameUI();
  // A clear reported again during the wait replaces the pending call, so NextStage is not run
  // twice.
  _stageContinueWait.Kill();
  if (auto* tweens = world().GetSystem<TweenScheduler>())
    _stageContinueWait = tweens->DelayedCall(NEXT_STAGE_DELAY, this, [this] { NextStage(); });
}

void InGameManager::NextStage() {
  GameDataManager::ResetGamePlayData();

  // The web objects must outlive the stage they may sit on.
  if (_webLineEndPosTransform) _webLineEndPosTransform->SetParent(&transform(), true);
  if (_catchWebTransform) {
    _catchWebTransform->SetParent(&transform(), true);
    _catchWebTransform->gameObject().SetActive(false);
  }

  if (_stageManager) {
    _stageManager->DeleteStage();
    _stageManager->StageLoad();
  }
  if (_inGameUiManager) _inGameUiManager->ShowInGameUI();

  GameDataManager::SetWaitEventStageStart(true);
  if (_debugEnebleInste && _showAdAction) _showAdAction();

  // This comes after the reload, so a caught body may already have gone with the old stage, and
  // then it gets no OnRelease. TapUp closes a touch that is still open and clears its flags.
  ReleaseCatchObj();
  TapUp();
  // A finger still down counts as a new touch of the new stage.
  _isStageFirstTap = false;

  // ReleaseCatchObj and TapUp clear the look-at data only after a second; the new stage starts
  // with it cleared now.
  InitHumanLook();
  CanselNotCatchAction(true);
  // Taken before the listeners of _onClear run, so a clicked undo also takes back what they add to
  // these counters.
  SaveStageStartData();
  _onClear.Raise();
  GameDataManager::SetIsMainGameStart(false);
}

void InGameManager::TryRequestReview() {
  // The handler is owned by this controller, so it only runs while the controller exists.
  if (!gameObject().activeInHierarchy()) return;
  // Lets through stage numbers 29, 59, 89 and so on, since 29 + 1 divides by 30.
  if ((SaveDataManager::GetCurrentStage() + 1) % REVIEW_EVERY_STAGES != 0) return;
  StartRoutine(InAppReviewManager::RequestReview(world()));
}

// In main mode the rig falls and the stage starts again; in other modes the result is shown after
// the fall. The follow-up waits until Player::Down has finished and then 0.75 seconds more. self
// is tested at both steps because the controller may be gone by then.
void InGameManager::OnEnemyAttackHit() {
  auto* tweens = world().GetSystem<TweenScheduler>();
  Ref<InGameManager> self(this);
  if (_gameMode == wf::GameMode::main) {
    VibrationManager::VibrateShort(world());
    ReleaseCatchObj();
    if (_player)
      _player->Down([self, tweens] {
        if (!self || !tweens) return;
        tweens->DelayedCall(AFTER_DOWN_DELAY, self.Get(), [self] {
          if (self) self->UndoInGame();
        });
      });
    return;
  }
  VibrationManager::VibrateShort(world());
  SetGameState(wf::GameState::result);
  ReleaseCatchObj();
  if (_player)
    _player->Down([self, tweens] {
      if (!self || !tweens) return;
      tweens->DelayedCall(AFTER_DOWN_DELAY, self.Get(), [self] {
        if (self) self->ShowResult();
      });
    });
  // Reported at once, not after the fall. With the default rounding mode halves go to the even
  // number: 12.5 is sent as 12 and 13.5 as 14.
  if (auto* statbook = StatbookManager::instance())
    statbook->EventBonusStageFinish(static_cast<int>(std::nearbyint(_endlessBattleLastScore)));
}

void InGameManager::ShowResult() {
  if (_inGameUiManager) _inGameUiManager->ShowResult(_isEndlessBattleNewRecord);
}

void InGameManager::OnEnemyAttackStart(Human& human) {
  if (_gameMode != wf::GameMode::endlessBattle) return;
  ReleaseCatchObj();
  TapUp();
  OnEnemyLook(human);
}

void InGameManager::OnEnemyLook(Human& human) {
  if (!_player) return;
  // An enemy without a head gives null, which puts the look target back on the rig and leaves the
  // enemy look off.
  HumanChild* head = human.GetParts(HumanParts::head);
  _player->SetLookAtTarget(head ? &head->transform() : nullptr, true);
  human.ActiveLookPlayer(&_player->transform());
}

void InGameManager::OnEnemyAttackCansel() {
  if (_gameMode != wf::GameMode::endlessBattle) return;
  SetGameState(wf::GameState::main);
  if (_player) {
    _player->SetIsEnemyAttackWait(false);
    _player->SetBeforeLookAtTarget();
  }
}

void InGameManager::OnWebNumEmplty() {
  SetGameState(wf::GameState::result);
  if (auto* tweens = world().GetSystem<TweenScheduler>())
    tweens->DelayedCall(AFTER_DOWN_DELAY, this, [this] { ShowResult(); });
}

void InGameManager::UndoInGame() {
  if (!_isInitialize) return;
  if (_prayerTransform) _prayerTransform->SetPosition(_playerInitPos);
  if (_player)
    if (PathCart* cart = _player->GetMovePath()) cart->SetPosition(0);
  if (_prayerTransform) _prayerTransform->SetLocalEulerAngles(glm::vec3(0.0f));
  if (_player) {
    // The look target may hang on an enemy's head and the rope's end on a body. Both are moved off
    // the stage before DeleteStage, or they would be destroyed with it.
    _player->SetLookAtTarget(nullptr, false);
    _player->Reset();
  }
  if (_webLineEndPosTransform) _webLineEndPosTransform->SetParent(&transform(), true);
  if (_stageManager) {
    _stageManager->DeleteStage();
    _stageManager->StageLoad();
  }
  if (_inGameUiManager) _inGameUiManager->SetTextPlayerMoveLength(0);
  _endlessBattleLastScore = 0;
  CanselNotCatchAction(true);
  if (_inGameUiManager) _inGameUiManager->ChangeGameMode(_gameMode);
  GameDataManager::ResetPlayerMoveLength();
  GameDataManager::SetIsMainGameStart(false);
}

// Only this path restores the saved counters, and it does so before the stage is loaded again. The
// undo after a hit calls UndoInGame alone and leaves them as they are.
void InGameManager::OnClickUndo() {
  LoadStageStartData();
  GameDataManager::AddEndlessLife(0);
  UndoInGame();
  if (auto* statbook = StatbookManager::instance()) statbook->EventReStart();
  InitHumanLook();
}

void InGameManager::SaveStageStartData() {
  _stageStartKillHuman = SaveDataManager::GetHumanKillNum();
  _stageStartEndlessLife = SaveDataManager::GetEndlessLife();
  _stageStartEndlessGuage = SaveDataManager::GetEndlessLifeGuage();
}

void InGameManager::LoadStageStartData() {
  SaveDataManager::SetHumanKillNum(_stageStartKillHuman);
  SaveDataManager::SetEndlessLife(_stageStartEndlessLife);
  SaveDataManager::SetEndlessLifeGuage(_stageStartEndlessGuage);
}

void InGameManager::OnUndoInGame() {
  if (GameMainManager* main = GameMainManager::instance()) main->SceneReload();
}

// Has to be called while destroyObj still exists and its children are still attached.
void InGameManager::BeforeObjDestroy(Transform& destroyObj, const std::string& tag) {
  RescueFrom(_catchWebTransform.Get(), destroyObj, tag);
  RescueFrom(_webLineEndPosTransform.Get(), destroyObj, tag);
}

void InGameManager::RescueFrom(Transform* webObj, Transform& destroyObj, const std::string& tag) {
  if (!webObj) return;
  // Never walk past another root of the same kind (another stage or segment).
  for (Transform* t = webObj->parent(); t; t = t->parent()) {
    // The root is compared before the tag, because it can bear that tag itself and the walk would
    // stop short. With the web on a body in stage A, destroying A moves the web to the controller;
    // destroying B ends the walk at A's tag and leaves the web in place.
    if (t == &destroyObj) {
      webObj->SetParent(&transform(), true);
      return;
    }
    if (t->gameObject().CompareTag(tag)) return;
  }
}

void InGameManager::InitHumanLook() {
  GameDataManager::SetLookAtTransform(nullptr);
  GameDataManager::SetIsCatchSomething(false);
  GameDataManager::SetLookAtShift(glm::vec3(0.0f));
}

}  // namespace wf
