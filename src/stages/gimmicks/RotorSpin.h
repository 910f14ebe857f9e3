// RotorSpin: scene dressing that turns its object about a local axis at a fixed rate (a drone's
// rotors, a car's wheels). Nothing in play reads it.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class RotorSpin : public Behaviour {
  WF_COMPONENT(RotorSpin)
 public:
  void Update() override;

 private:
  glm::vec3 _degreesPerSecond{0, 720, 0};
};

}  // namespace wf
