#include "platform/render/CameraImpulseSource.h"

#include "platform/render/CameraRig.h"
#include "platform/scene/World.h"

namespace wf {

void CameraImpulseSource::Describe(ComponentFields<CameraImpulseSource>& f) {
  f.Field("defaultVelocity", &CameraImpulseSource::_defaultVelocity).Field("gain", &CameraImpulseSource::_gain);
}
WF_REGISTER_COMPONENT(CameraImpulseSource)

void CameraImpulseSource::GenerateImpulse(const glm::vec3& velocity) {
  // A rig's impulse changes no structure: the world's own list is walked as it is.
  for (CameraRig* r : world().ComponentsInPlace<CameraRig>())
    if (r->isActiveAndEnabled()) r->AddImpulse(velocity * _gain);
}

}  // namespace wf
