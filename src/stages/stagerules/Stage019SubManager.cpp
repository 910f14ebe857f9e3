/*
 * Spins one object for ever with a single looping tween. Awake hands Initialize to the stage,
 * Initialize starts the tween and keeps its handle, and OnDisable kills it through that handle.
 */
#include "stages/stagerules/Stage019SubManager.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage019SubManager)

void Stage019SubManager::Describe(ComponentFields<Stage019SubManager>& f) {
  f.RequiredField("_stage", &Stage019SubManager::_stage)
      .RequiredField("_mirrorBall", &Stage019SubManager::_mirrorBall);
}

void Stage019SubManager::Awake() {
  if (GameStage* s = _stage.Get())
    s->AddOnInitialize(this, [this] { Initialize(); });
  else
    gimmick::LogMissing("Stage019SubManager", gameObject(), "_stage");
}

void Stage019SubManager::Initialize() {
  // A second run would put another endless rotation on the same ball.
  if (_isInitialize) return;
  _isInitialize = true;
  auto* tweens = world().GetSystem<TweenScheduler>();
  if (!_mirrorBall || !tweens) return;
  // With linear easing and a turn of 360 degrees, each restart begins at the pose where the last
  // loop ended, so no jump or change of speed shows.
  _tween = tweens->LocalRotate(_mirrorBall, {0, 360, 0}, TURN_SECONDS, RotateMode::FullTurn)
               .SetEase(Ease::Linear)
               .SetLoops(-1, LoopType::Restart);
}

// A tween with -1 loops has no end of its own, so it must be stopped here.
void Stage019SubManager::OnDisable() { _tween.Kill(); }

}  // namespace wf
