/*
 * Computes a damped spring force between two world anchors and applies it equally and oppositely
 * to the two bodies. A missing body counts as a fixed point with no velocity, and a kinematic one
 * is not pushed though its motion still feeds the damper.
 */
#include "platform/physics/SpringJoint.h"

#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace wf {

void SpringJoint::Describe(ComponentFields<SpringJoint>& f) {
  f.Inherit<Joint>()
      .Field("spring", &SpringJoint::_spring)
      .Field("damper", &SpringJoint::_damper)
      .Field("minDistance", &SpringJoint::_minDistance)
      .Field("maxDistance", &SpringJoint::_maxDistance);
}
WF_REGISTER_COMPONENT(SpringJoint)

float SpringJoint::ApplyForces(float dt) {
  Rigidbody* own = ownBody();
  Rigidbody* other = connectedBody();
  const glm::vec3 pa = WorldAnchor();
  const glm::vec3 pb = WorldConnectedAnchor();
  const glm::vec3 d = pb - pa;
  const float dist = glm::length(d);
  const float lo = std::min(_minDistance, _maxDistance), hi = std::max(_minDistance, _maxDistance);
  // Slack inside [min, max]; outside it the spring pulls back to the nearer bound.
  const float excess = dist > hi ? dist - hi : dist < lo ? dist - lo : 0.0f;
  // Also avoids dividing by a near-zero distance, where the spring has no direction.
  if (excess == 0.0f || dist < 1e-6f) return 0;
  const glm::vec3 dir = d / dist;
  const glm::vec3 va = own ? own->GetPointVelocity(pa) : glm::vec3(0.0f);
  const glm::vec3 vb = other ? other->GetPointVelocity(pb) : glm::vec3(0.0f);
  // With bounds 1 and 2 and spring 10, distance 2.5 gives +5, pulling together, and 0.6 gives -4,
  // pushing apart. The damper term is positive while the anchors separate.
  const float f = _spring * excess + _damper * glm::dot(vb - va, dir);
  const glm::vec3 force = dir * f;  // on the own body; the connected body gets the opposite
  if (own && !own->isKinematic()) own->AddForceAtPosition(force, pa, ForceMode::Force);
  if (other && !other->isKinematic()) other->AddForceAtPosition(-force, pb, ForceMode::Force);
  return std::abs(f);
}

}  // namespace wf
