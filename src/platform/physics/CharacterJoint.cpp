/*
 * Builds the Bullet constraint that ties two bodies together as a ragdoll joint. MakeConstraint
 * takes both anchors in world space, then returns either a point-to-point constraint or a
 * cone-twist one, for which Frame expresses the same world axes in each body's space. The limits
 * are therefore measured from the pose the bodies have at that call.
 */
#include "platform/physics/CharacterJoint.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

void CharacterJoint::Describe(ComponentFields<CharacterJoint>& f) {
  f.Inherit<Joint>()
      .Field("axis", &CharacterJoint::_axis)
      .Field("swingAxis", &CharacterJoint::_swingAxis)
      .Field("lowTwistLimit", &CharacterJoint::_lowTwistLimit)
      .Field("highTwistLimit", &CharacterJoint::_highTwistLimit)
      .Field("swing1Limit", &CharacterJoint::_swing1Limit)
      .Field("swing2Limit", &CharacterJoint::_swing2Limit);
}
WF_REGISTER_COMPONENT(CharacterJoint)

namespace {
// A joint frame in a body's space: x along twist, y along swing, at the given point.
btTransform Frame(const btRigidBody& b, const glm::vec3& pointWorld, const glm::vec3& twistWorld,
                  const glm::vec3& swingWorld) {
  const btTransform inv = b.getCenterOfMassTransform().inverse();
  btVector3 x = inv.getBasis() * ToBt(twistWorld);
  btVector3 y = inv.getBasis() * ToBt(swingWorld);
  x.normalize();
  // Removes the part of y along x, so axes that are not quite perpendicular still give a square
  // frame.
  y = (y - x * x.dot(y));
  // A swing axis parallel to the twist leaves nothing, so y is built from the body's z axis, or
  // from its y axis when x lies along z.
  if (y.length2() < 1e-8f)
    y = x.cross(btVector3(0, 0, 1)).length2() > 1e-8f ? x.cross(btVector3(0, 0, 1)) : x.cross(btVector3(0, 1, 0));
  y.normalize();
  const btVector3 z = x.cross(y);
  // btMatrix3x3 takes its values row by row, so this puts the axes in the columns.
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  return btTransform(basis, inv * ToBt(pointWorld));
}
}  // namespace

btTypedConstraint* CharacterJoint::MakeConstraint(btRigidBody& a, btRigidBody& b) {
  const glm::vec3 pa = WorldAnchor();
  const glm::vec3 pb = WorldConnectedAnchor();
  if (_swing1Limit >= 180 && _swing2Limit >= 180) {
    return new btPoint2PointConstraint(a, b, ToBt(BodyLocalPoint(a, pa)), ToBt(BodyLocalPoint(b, pb)));
  }
  const glm::vec3 twist = transform().TransformDirection(_axis);
  const glm::vec3 swing = transform().TransformDirection(_swingAxis);
  // The twist range is centred by turning frame a about the twist axis.
  const float mid = glm::radians(0.5f * (_lowTwistLimit + _highTwistLimit));
  // Bullet takes one twist span for both directions: limits of -20 and 70 become 45 either side of
  // a middle at 25.
  const float span = glm::radians(0.5f * std::abs(_highTwistLimit - _lowTwistLimit));
  btTransform fa = Frame(a, pa, twist, swing);
  btTransform fb = Frame(b, pb, twist, swing);
  fa.setBasis(fa.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -mid)));
  auto* c = new btConeTwistConstraint(a, b, fa, fb);
  // Bullet's first swing span is about the frame's z and its second about y, so swing1, the one
  // about swingAxis, goes second.
  c->setLimit(glm::radians(std::max(_swing2Limit, 0.1f)), glm::radians(std::max(_swing1Limit, 0.1f)),
              std::max(span, 0.001f));
  return c;
}

}  // namespace wf
