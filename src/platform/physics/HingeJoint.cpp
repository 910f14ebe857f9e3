/*
 * Turns the stored axis, limit and motor settings into a Bullet hinge between the two bodies, with
 * angles converted from degrees to radians on the way.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

void HingeJoint::Describe(ComponentFields<HingeJoint>& f) {
  f.Inherit<Joint>()
      .Field("axis", &HingeJoint::_axis)
      .Field("useLimits", &HingeJoint::_useLimits)
      .Field("min", &HingeJoint::_min)
      .Field("max", &HingeJoint::_max)
      .Field("useMotor", &HingeJoint::_useMotor)
      .Field("motorTargetVelocity", &HingeJoint::_motorTargetVelocity)
      .Field("motorForce", &HingeJoint::_motorForce);
}
WF_REGISTER_COMPONENT(HingeJoint)

btTypedConstraint* HingeJoint::MakeConstraint(btRigidBody& a, btRigidBody& b) {
  // The axis is given in the own object's space and must not be zero, because normalize divides by
  // its length.
  const glm::vec3 axisWorld = glm::normalize(transform().TransformDirection(_axis));
  auto* h = new btHingeConstraint(a, b, ToBt(BodyLocalPoint(a, WorldAnchor())),
                                  ToBt(BodyLocalPoint(b, WorldConnectedAnchor())),
                                  ToBt(BodyLocalDirection(a, axisWorld)), ToBt(BodyLocalDirection(b, axisWorld)));
  if (_useLimits) h->setLimit(glm::radians(_min), glm::radians(_max));
  // Bullet takes the motor's limit as an impulse, not a force: a _motorForce of 100 is passed as
  // 2.
  if (_useMotor) h->enableAngularMotor(true, glm::radians(_motorTargetVelocity), _motorForce * 0.02f);
  return h;
}

}  // namespace wf
