#include "platform/render/CameraImpulseSource.h"

#include "platform/render/CameraRig.h"
#include "platform/scene/World.h"

namespace wf {

void CameraImpulseSource::Describe(ComponentFields<CameraImpulseSource>& f) {
  f.Field("defaultVelocity", &CameraImpulseSource::_defaultVelocity).Field("gain", &CameraImpulseSource::_gain);
}
WF_REGISTER_COMPONENT(CameraImpulseSource)

void CameraImpulseSource::GenerateImpulse(const glm::vec3& velocity) {
  _rigs.clear();
  world().FindComponents(_rigs);
  for (CameraRig* r : _rigs)
    if (r->isActiveAndEnabled()) r->AddImpulse(velocity * _gain);
}

}  // namespace wf
