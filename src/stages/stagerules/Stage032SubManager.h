// Stage032SubManager: one enemy (the stage's first target) hangs from a rope by its left hand
// until the rope breaks; a small object rides in that hand. A stage sub-manager.
#pragma once
#include <memory>

#include "bodies/ChildTrigger.h"
#include "platform/physics/SpringJoint.h"
#include "stages/StageSubManager.h"
#include "stages/stagerules/HangingHand.h"

namespace wf {

class Stage032SubManager : public StageSubManager {
  WF_COMPONENT(Stage032SubManager)

 public:
  bool IsCatch() const { return _state->isCatch; }

 protected:
  void InitializeUnique() override;

 private:
  Ref<Transform> _handLChild;
  Ref<SpringJoint> _springjointL;
  Ref<ChildTrigger> _jointLBreakTrigger;
  std::shared_ptr<HangingHand::State> _state = std::make_shared<HangingHand::State>();
};

}  // namespace wf
