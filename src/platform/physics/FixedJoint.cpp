#include "platform/physics/FixedJoint.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

void FixedJoint::Describe(ComponentFields<FixedJoint>& f) { f.Inherit<Joint>(); }
WF_REGISTER_COMPONENT(FixedJoint)

btTypedConstraint* FixedJoint::MakeConstraint(btRigidBody& a, btRigidBody& b) {
  // Frames at a's anchor with a's orientation, so the relative pose of now is kept.
  const btTransform world = btTransform(a.getCenterOfMassTransform().getRotation(), ToBt(WorldAnchor()));
  return new btFixedConstraint(a, b, a.getCenterOfMassTransform().inverse() * world,
                               b.getCenterOfMassTransform().inverse() * world);
}

}  // namespace wf
