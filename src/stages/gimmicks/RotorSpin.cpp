/*
 * Multiplies a small rotation on the right each frame, so it turns about the object's own axes;
 * 720 degrees per second over 1/60 second gives 12 degrees.
 */
#include "stages/gimmicks/RotorSpin.h"

#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace wf {

WF_REGISTER_COMPONENT(RotorSpin)

void RotorSpin::Describe(ComponentFields<RotorSpin>& f) {
  f.Field("_degreesPerSecond", &RotorSpin::_degreesPerSecond);
}

void RotorSpin::Update() {
  const glm::vec3 step = _degreesPerSecond * world().time().deltaTime;
  transform().SetLocalRotation(transform().localRotation() * Euler::ToQuat(step));
}

}  // namespace wf
