// StageOutcome: how a stage ends and starts again: the clear and the next stage two seconds
// later (with the interstitial offer and the review request), defeat by an enemy attack, the
// endless run's result and record, the undo button and the stored counters of the stage start.
// Owns the continue timer, the stage-start counters, the endless score and the clear list.
// Part of InGameManager.
#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/CallbackList.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class Human;
class InGameManager;

class StageOutcome {
 public:
  explicit StageOutcome(InGameManager& manager) : _manager(manager) {}

  // The stage in play reports its clear.
  void OnClearCallback();
  void TryRequestReview();
  // The same stage again from its start (mode change, defeat, undo button, debug menu).
  void UndoInGame();
  // The undo button: the stage again, with the stored counters of its start.
  void OnClickUndo();
  void SaveStageStartData();
  void LoadStageStartData();
  void OnWebNumEmplty();
  void ShowResult();

  // ---- the enemies' attacks (the in-game event interface)
  void OnEnemyAttackStart(Human& human);
  void OnEnemyLook(Human& human);
  void OnEnemyAttackCansel();
  void OnEnemyAttackHit();

  // ---- the endless run
  // A run begins: no score, no record.
  void ResetEndlessRun();
  void StopContinueWait() { _stageContinueWait.Kill(); }
  void SetEndlessBattleLastScore(float score) { _endlessBattleLastScore = score; }
  // The result state of a run: a new best distance is stored.
  void UpdateRecord();

  void SetPlayerInitPos(const glm::vec3& pos) { _playerInitPos = pos; }
  void SetTryShowInterstitialAdAction(std::function<void()> action) { _showAdAction = std::move(action); }
  void SetDebugStageLoop(bool on) { _debugStageLoop = on; }
  void SetDebugEnebleInste(bool on) { _debugEnebleInste = on; }
  void AddOnClear(Object* owner, std::function<void()> handler) { _onClear.Add(owner, std::move(handler)); }
  void AddOnClear(std::function<void()> handler) { _onClear.Add(std::move(handler)); }

  bool IsStageContinueWait() const { return _stageContinueWait.IsActive(); }
  float EndlessBattleLastScore() const { return _endlessBattleLastScore; }
  bool IsEndlessBattleNewRecord() const { return _isEndlessBattleNewRecord; }
  int StageStartKillHuman() const { return _stageStartKillHuman; }

 private:
  friend class InGameManager;  // registers the configuration

  void NextStage();

  InGameManager& _manager;
  // Configuration.
  bool _debugStageLoop = false;
  bool _debugEnebleInste = true;
  // Run-time state.
  std::function<void()> _showAdAction;
  CallbackList<> _onClear;
  TweenHandle _stageContinueWait;
  glm::vec3 _playerInitPos{0.0f};
  float _endlessBattleLastScore = 0;
  bool _isEndlessBattleNewRecord = false;
  int _stageStartKillHuman = 0;
  int _stageStartEndlessLife = 0;
  float _stageStartEndlessGuage = 0;
};

}  // namespace wf
