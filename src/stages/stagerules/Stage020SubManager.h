// Stage020SubManager: a shelf hinged to the wall swings between two limits of its local x angle
// (270 and 356 degrees) and bounces off each: at a limit its angle is put back on it and the x
// part of its spin turns round. Replaces the base's per-frame step.
#pragma once
#include "stages/StageSubManager.h"

namespace wf {

class Rigidbody;

class Stage020SubManager : public StageSubManager {
  WF_COMPONENT(Stage020SubManager)

 public:
  static constexpr float MIN_ANGLE = 270.0f;
  static constexpr float MAX_ANGLE = 356.0f;

 protected:
  void Update() override;

 private:
  Ref<Rigidbody> _wallShelf;
};

}  // namespace wf
