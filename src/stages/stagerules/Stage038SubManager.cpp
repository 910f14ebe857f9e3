/*
 * Adds two independent endless shakes to the inherited force zone. InitializeUnique runs the base
 * setup and then starts a tween for each object that is set; OnDisableUnique kills both through
 * their handles.
 */
#include "stages/stagerules/Stage038SubManager.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage038SubManager)

void Stage038SubManager::Describe(ComponentFields<Stage038SubManager>& f) {
  f.Inherit<ForceZone>()
      .Field("_randomShake", &Stage038SubManager::_randomShake)
      .Field("_randomShake2", &Stage038SubManager::_randomShake2)
      .Field("_shakePos", &Stage038SubManager::_shakePos)
      .Field("_shakePos2", &Stage038SubManager::_shakePos2)
      .Field("_shakeTime", &Stage038SubManager::_shakeTime)
      .Field("_shakeTime2", &Stage038SubManager::_shakeTime2)
      .Field("_shakeNum", &Stage038SubManager::_shakeNum)
      .Field("_shakeNum2", &Stage038SubManager::_shakeNum2);
}

void Stage038SubManager::InitializeUnique() {
  // The override replaces the base's version, so the zone's own setup has to be called explicitly.
  ForceZone::InitializeUnique();
  auto* tweens = world().GetSystem<TweenScheduler>();
  if (!tweens) return;
  // Each object has its own strength, time and count, so either can be left out or tuned alone.
  // One cycle lasts _shakeTime, 1 s by default, and -1 repeats it until it is killed.
  if (_randomShake)
    _shakeTween =
        tweens->ShakePosition(_randomShake, _shakeTime, _shakePos, _shakeNum, 1, false, false, ShakeMode::Full)
            .SetLoops(-1);
  if (_randomShake2)
    _shakeTween2 =
        tweens->ShakePosition(_randomShake2, _shakeTime2, _shakePos2, _shakeNum2, 1, false, false, ShakeMode::Full)
            .SetLoops(-1);
}

void Stage038SubManager::OnDisableUnique() {
  // These handles are separate fields, so each one needs its own Kill.
  _shakeTween.Kill();
  _shakeTween2.Kill();
}

}  // namespace wf
