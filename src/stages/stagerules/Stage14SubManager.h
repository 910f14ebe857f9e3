// Stage14SubManager: the plain-component form of the hanging enemy (see Stage032SubManager): it
// joins its stage's initialise list itself and runs once.
#pragma once
#include <memory>

#include "bodies/ChildTrigger.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/stagerules/HangingHand.h"

namespace wf {

class GameStage;

class Stage14SubManager : public Behaviour {
  WF_COMPONENT(Stage14SubManager)

 public:
  void Initialize();
  bool IsCatch() const { return _state->isCatch; }

 protected:
  void Awake() override;

 private:
  Ref<GameStage> _stage;
  Ref<Transform> _handLChild;
  Ref<SpringJoint> _springjointL;
  Ref<ChildTrigger> _jointLBreakTrigger;
  bool _isInitialize = false;
  std::shared_ptr<HangingHand::State> _state = std::make_shared<HangingHand::State>();
};

}  // namespace wf
