// Stage15SubManager: the turning cannon with the fixed aim (0, 90, 0).
#pragma once
#include "stages/stagerules/TurningCannon.h"

namespace wf {

class Stage15SubManager : public TurningCannon {
  WF_COMPONENT(Stage15SubManager)

 protected:
  glm::vec3 Aim() const override { return {0, 90, 0}; }
};

}  // namespace wf
