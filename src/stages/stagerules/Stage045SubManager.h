// Stage045SubManager: the turning cannon whose aim the stage sets (_cannonRotate, local Euler).
#pragma once
#include "stages/stagerules/TurningCannon.h"

namespace wf {

class Stage045SubManager : public TurningCannon {
  WF_COMPONENT(Stage045SubManager)

 protected:
  glm::vec3 Aim() const override { return _cannonRotate; }

 private:
  glm::vec3 _cannonRotate{0, 90, 0};
};

}  // namespace wf
