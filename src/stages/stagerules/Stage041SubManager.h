// Stage041SubManager: the fan stage. A fan turns without end and enemy i of the stage hangs by its
// left hand from spring joint i. The web's catch breaks that enemy's joint at once (at the next
// physics step); until it has broken, a release leaves the hand held. A stage sub-manager.
#pragma once
#include <memory>
#include <vector>

#include "bodies/ChildTrigger.h"
#include "platform/physics/SpringJoint.h"
#include "stages/StageSubManager.h"
#include "stages/stagerules/HangingHand.h"

namespace wf {

class Stage041SubManager : public StageSubManager {
  WF_COMPONENT(Stage041SubManager)

 public:
  bool IsCatch() const { return _isCatch->isCatch; }
  // Joint i while it still holds enemy i (none once the catch has let it go).
  SpringJoint* HeldJoint(size_t i) const {
    return i < _ListSpringjoint.size() ? _ListSpringjoint[i].Get() : nullptr;
  }

 protected:
  void InitializeUnique() override;

 private:
  void OnCatch(size_t i);

  Ref<Transform> _fan;
  std::vector<Ref<SpringJoint>> _ListSpringjoint;
  float _duration = 4;
  std::vector<Ref<ChildTrigger>> _jointBreakTriggerList;
  // One flag for all the hanging enemies: the first rope to go ends the hanging for everyone.
  std::shared_ptr<HangingHand::State> _isCatch = std::make_shared<HangingHand::State>();
};

}  // namespace wf
