/*
 * Carries a stage from its end to the next start by driving the controller's other parts, the
 * player rig, the stage list and the UI. A clear first advances the stored stage number, and a
 * timer then swaps the stages. A hit in main mode ends in a replay of the same stage, while in the
 * other modes it puts the game into its result state and shows the result. Each swap deletes the
 * old stage before loading the new one, and objects that may hang on the old stage have to be
 * moved off it first. The counters saved at a stage's start are what the undo button puts back.
 */
#include "web/StageOutcome.h"

#include <cmath>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "feedback/VibrationManager.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/paths/PathCart.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "services/InAppReviewManager.h"
#include "services/StatbookManager.h"
#include "web/IInGameUIManager.h"
#include "web/IStageManager.h"
#include "web/InGameManager.h"
#include "web/Player.h"

namespace wf {

namespace {
constexpr float NEXT_STAGE_DELAY = 2.0f;
// Counted from the end of the fall, or from the moment the webs run out.
constexpr float AFTER_DOWN_DELAY = 0.75f;
constexpr int REVIEW_EVERY_STAGES = 30;
}  // namespace

void StageOutcome::OnClearCallback() {
  if (auto* statbook = StatbookManager::instance()) statbook->EventStageClear();
  // The number moves on now, before the wait, because StageLoad builds whatever number is stored.
  // With the debug loop on, 0 is added and the same stage loads again.
  SaveDataManager::SetCurrentStage(
      SaveDataManager::SaturatingAdd(SaveDataManager::GetCurrentStage(), _debugStageLoop ? 0 : 1, "currentStage"));
  if (IInGameUIManager* ui = _manager.Ui()) ui->HideInGameUI();
  // A repeated clear report restarts the wait instead of queueing a second stage change.
  _stageContinueWait.Kill();
  if (auto* tweens = _manager.world().GetSystem<TweenScheduler>())
    _stageContinueWait = tweens->DelayedCall(NEXT_STAGE_DELAY, &_manager, [this] { NextStage(); });
}

void StageOutcome::NextStage() {
  GameDataManager::ResetGamePlayData();

  // The web objects must outlive the stage they may sit on.
  _manager._rig.ParkEndPoint();
  _manager._rig.ParkCatchWeb();

  if (IStageManager* stages = _manager.Stages()) {
    stages->DeleteStage();
    stages->StageLoad();
  }
  if (IInGameUIManager* ui = _manager.Ui()) ui->ShowInGameUI();

  GameDataManager::SetWaitEventStageStart(true);
  if (_debugEnebleInste && _showAdAction) _showAdAction();

  _manager._hold.ReleaseCatchObj();
  _manager._shot.TapUp();
  _manager._shot.ResetStageFirstTap();

  _manager.InitHumanLook();
  _manager._shot.CanselNotCatchAction(true);
  // Taken before the clear handlers run, so nothing they change in these counters enters the
  // snapshot.
  SaveStageStartData();
  // Handlers run only after the wait, with the next stage loaded, so the stored stage number they
  // read is already the new one.
  _onClear.Raise();
  GameDataManager::SetIsMainGameStart(false);
}

void StageOutcome::TryRequestReview() {
  // The handler is owned by the controller, so it only runs while the controller exists.
  if (!_manager.gameObject().activeInHierarchy()) return;
  // A stored number of 29 gives 30 and asks; 28 or 30 does not. Widening before the + 1 keeps a
  // saturated int from overflowing.
  if ((static_cast<long long>(SaveDataManager::GetCurrentStage()) + 1) % REVIEW_EVERY_STAGES != 0) return;
  _manager.StartRoutine(InAppReviewManager::RequestReview(_manager.world()));
}

void StageOutcome::OnEnemyAttackHit() {
  // A second hit while the rig is already falling would start the fall again from mid-air.
  if (Player* player = _manager._player.Get(); player && player->isDown()) return;
  // The stage is won and the next one is on its way: a last bullet landing now would knock the
  // rig down and its restart would hit the next stage.
  if (IsStageContinueWait()) return;
  auto* tweens = _manager.world().GetSystem<TweenScheduler>();
  // The fall and the delay outlast this call, so both callbacks check this reference before
  // touching the controller.
  Ref<InGameManager> self(&_manager);
  VibrationManager::VibrateShort(_manager.world());
  if (_manager.GetGameMode() == wf::GameMode::main) {
    _manager._hold.ReleaseCatchObj();
    if (Player* player = _manager._player.Get())
      player->Down([self, tweens] {
        if (!self || !tweens) return;
        tweens->DelayedCall(AFTER_DOWN_DELAY, self.Get(), [self] {
          if (self) self->UndoInGame();
        });
      });
    return;
  }
  _manager.SetGameState(wf::GameState::result);
  _manager._hold.ReleaseCatchObj();
  if (Player* player = _manager._player.Get())
    player->Down([self, tweens] {
      if (!self || !tweens) return;
      tweens->DelayedCall(AFTER_DOWN_DELAY, self.Get(), [self] {
        if (self) self->ShowResult();
      });
    });
  // With the default rounding mode halves go to the even number: 12.5 is sent as 12, 13.5 as 14.
  if (auto* statbook = StatbookManager::instance())
    statbook->EventBonusStageFinish(static_cast<int>(std::nearbyint(_endlessBattleLastScore)));
}

void StageOutcome::ShowResult() {
  if (IInGameUIManager* ui = _manager.Ui()) ui->ShowResult(_isEndlessBattleNewRecord);
}

void StageOutcome::OnEnemyAttackStart(Human& human) {
  if (_manager.GetGameMode() != wf::GameMode::endlessBattle) return;
  _manager._hold.ReleaseCatchObj();
  _manager._shot.TapUp();
  OnEnemyLook(human);
}

// Without a head part the look target returns to the rig, yet the player still counts as looking
// at an enemy.
void StageOutcome::OnEnemyLook(Human& human) {
  Player* player = _manager._player.Get();
  if (!player) return;
  HumanChild* head = human.GetParts(HumanParts::head);
  player->SetLookAtTarget(head ? &head->transform() : nullptr, true);
  human.ActiveLookPlayer(&player->transform());
}

void StageOutcome::OnEnemyAttackCansel() {
  if (_manager.GetGameMode() != wf::GameMode::endlessBattle) return;
  _manager.SetGameState(wf::GameState::main);
  if (Player* player = _manager._player.Get()) {
    // The state change stopped the rig: it rides on as it did before, or the run would stand
    // still for good (nothing else sets it moving once the fight there was handled).
    player->SetBeforeState();
    player->SetIsEnemyAttackWait(false);
    player->SetBeforeLookAtTarget();
  }
}

void StageOutcome::OnWebNumEmplty() {
  _manager.SetGameState(wf::GameState::result);
  if (auto* tweens = _manager.world().GetSystem<TweenScheduler>())
    tweens->DelayedCall(AFTER_DOWN_DELAY, &_manager, [this] { ShowResult(); });
}

// Does nothing until the controller is initialized. The rig is put back before the stages are
// swapped.
void StageOutcome::UndoInGame() {
  if (!_manager._isInitialize) return;
  const Ref<Transform>& rig = _manager._prayerTransform;
  if (rig) rig->SetPosition(_playerInitPos);
  if (Player* player = _manager._player.Get())
    if (PathCart* cart = player->GetMovePath()) cart->SetPosition(0);
  if (rig) rig->SetLocalEulerAngles(glm::vec3(0.0f));
  if (Player* player = _manager._player.Get()) {
    // The look target may be parented under an enemy's head, so it has to come back to the rig
    // before DeleteStage removes that enemy.
    player->SetLookAtTarget(nullptr, false);
    player->Reset();
  }
  _manager._rig.ParkEndPoint();
  if (IStageManager* stages = _manager.Stages()) {
    stages->DeleteStage();
    stages->StageLoad();
  }
  if (IInGameUIManager* ui = _manager.Ui()) ui->SetTextPlayerMoveLength(0);
  _endlessBattleLastScore = 0;
  _manager._shot.CanselNotCatchAction(true);
  if (IInGameUIManager* ui = _manager.Ui()) ui->ChangeGameMode(_manager.GetGameMode());
  GameDataManager::ResetPlayerMoveLength();
  GameDataManager::SetIsMainGameStart(false);
}

// The counters are restored before the stage is rebuilt, and the humans' look is set up
// afterwards, on the new stage.
void StageOutcome::OnClickUndo() {
  LoadStageStartData();
  GameDataManager::AddEndlessLife(0);
  UndoInGame();
  if (auto* statbook = StatbookManager::instance()) statbook->EventReStart();
  _manager.InitHumanLook();
}

void StageOutcome::SaveStageStartData() {
  _stageStartKillHuman = SaveDataManager::GetHumanKillNum();
  _stageStartEndlessLife = SaveDataManager::GetEndlessLife();
  _stageStartEndlessGuage = SaveDataManager::GetEndlessLifeGuage();
}

// Needs an earlier SaveStageStartData: until then the fields hold 0, and loading would overwrite
// the saved counters with zeros.
void StageOutcome::LoadStageStartData() {
  SaveDataManager::SetHumanKillNum(_stageStartKillHuman);
  SaveDataManager::SetEndlessLife(_stageStartEndlessLife);
  SaveDataManager::SetEndlessLifeGuage(_stageStartEndlessGuage);
}

void StageOutcome::ResetEndlessRun() {
  _endlessBattleLastScore = 0;
  _isEndlessBattleNewRecord = false;
}

// Only a strictly higher score is a record: with a best of 120, a run of 120 is none and 120.5 is
// stored. Call it once per run, since a second call finds the score equal to the best and clears
// the flag ShowResult passes on.
void StageOutcome::UpdateRecord() {
  if (SaveDataManager::GetEndlessBattleBestScore() < _endlessBattleLastScore) {
    _isEndlessBattleNewRecord = true;
    SaveDataManager::SetEndlessBattleBestScore(_endlessBattleLastScore);
  } else {
    _isEndlessBattleNewRecord = false;
  }
}

}  // namespace wf
