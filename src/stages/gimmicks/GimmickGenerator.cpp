/*
 * A looping delayed call drives GenarateGimmick. The call is linked to the game object and also
 * killed in OnDestroy.
 */
#include "stages/gimmicks/GimmickGenerator.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(GimmickGenerator)

void GimmickGenerator::Describe(ComponentFields<GimmickGenerator>& f) {
  f.RequiredField("_generateGimmick", &GimmickGenerator::_generateGimmick)
      .Field("_duration", &GimmickGenerator::_duration);
}

void GimmickGenerator::Start() {
  if (!_generateGimmick) {
    gimmick::LogMissing("GimmickGenerator", gameObject(), "_generateGimmick");
    return;
  }
  // The delay comes first, so with a _duration of 1 the clones appear at about 1, 2 and 3 seconds,
  // not at Start.
  if (auto* tweens = world().GetSystem<TweenScheduler>())
    _twinner = tweens->DelayedCall(_duration, Ref<Object>(this), [this] { GenarateGimmick(); })
                   .SetLoops(-1)
                   .SetLink(Ref<GameObject>(&gameObject()));
}

void GimmickGenerator::GenarateGimmick() {
  if (!_generateGimmick) return;
  GameObject* clone = world().Instantiate(*_generateGimmick, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  if (!clone) return;
  clone->transform().SetParent(&transform(), true);
  // The clone is created at the world origin. Zeroing its position after it has been parented is
  // what brings it here, so the order matters.
  clone->transform().SetLocalPosition(glm::vec3(0.0f));
  ++_generated;
}

void GimmickGenerator::OnDestroy() { _twinner.Kill(); }

}  // namespace wf
