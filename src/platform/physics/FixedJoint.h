// FixedJoint: holds the two bodies in the relative pose they had when the joint was made.
#pragma once
#include "platform/physics/Joint.h"

namespace wf {

class FixedJoint final : public Joint {
  WF_COMPONENT(FixedJoint)

 protected:
  btTypedConstraint* MakeConstraint(btRigidBody& a, btRigidBody& b) override;
};

}  // namespace wf
