#include "stages/stagerules/Stage047SubManager.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage047SubManager)

void Stage047SubManager::Describe(ComponentFields<Stage047SubManager>& f) {
  f.Inherit<ForceZone>()
      .Field("_randomShakeList", &Stage047SubManager::_randomShakeList)
      .Field("_shakePos", &Stage047SubManager::_shakePos)
      .Field("_shakeTime", &Stage047SubManager::_shakeTime)
      .Field("_shakeNum", &Stage047SubManager::_shakeNum);
}

// The punches sit in the base's tween list, which is killed when the manager is disabled.
void Stage047SubManager::InitializeUnique() {
  ForceZone::InitializeUnique();
  auto* tweens = world().GetSystem<TweenScheduler>();
  if (!tweens) return;
  for (Ref<Transform>& t : _randomShakeList)
    if (t)
      _tweenList.push_back(
          tweens->PunchPosition(t, {0, _shakePos, 0}, _shakeTime, _shakeNum, 1, false).SetLoops(-1));
}

}  // namespace wf
