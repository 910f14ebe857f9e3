// CameraImpulseSource: fires camera shakes. Each impulse goes to every active camera rig of the
// world, scaled by this source's gain.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Reflection.h"

namespace wf {

class CameraImpulseSource : public Component {
  WF_COMPONENT(CameraImpulseSource)

 public:
  void GenerateImpulse(const glm::vec3& velocity);
  void GenerateImpulse() { GenerateImpulse(_defaultVelocity); }

 private:
  glm::vec3 _defaultVelocity{0, 0.5f, 0};
  float _gain = 1;
};

}  // namespace wf
