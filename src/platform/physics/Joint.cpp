/*
 * Holds a joint's settings and the lifetime of the Bullet constraint made from them. The setters
 * here only store the value and set _dirty, so none of them touches a live constraint. OnEnable
 * and OnDisable hand the joint to the PhysicsWorld and take it back, while the anchor and
 * body-frame helpers serve the MakeConstraint overrides.
 */
#include "platform/physics/Joint.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace wf {

void Joint::Describe(ComponentFields<Joint>& f) {
  f.Field("connectedBody", &Joint::_connectedBody)
      .Field("anchor", &Joint::_anchor)
      .Field("connectedAnchor", &Joint::_connectedAnchor)
      .Field("autoConfigureConnectedAnchor", &Joint::_autoConfigureConnectedAnchor)
      .Field("breakForce", &Joint::_breakForce)
      .Field("breakTorque", &Joint::_breakTorque)
      .Field("enableCollision", &Joint::_enableCollision);
}

Joint::Joint() = default;
Joint::~Joint() { DestroyConstraint(); }

void Joint::SetConnectedBody(Rigidbody* body) {
  _connectedBody = body;
  _dirty = true;
}
void Joint::SetAnchor(const glm::vec3& a) {
  _anchor = a;
  _dirty = true;
}
void Joint::SetConnectedAnchor(const glm::vec3& a) {
  _connectedAnchor = a;
  _autoConfigured = true;  // what the game sets stays
  _dirty = true;
}
void Joint::SetBreakForce(float f) {
  _breakForce = f;
  _dirty = true;
}
void Joint::SetBreakTorque(float t) {
  _breakTorque = t;
  _dirty = true;
}
void Joint::SetEnableCollision(bool on) {
  _enableCollision = on;
  _dirty = true;
}

Rigidbody* Joint::ownBody() const { return GetComponent<Rigidbody>(); }

glm::vec3 Joint::WorldAnchor() const { return transform().TransformPoint(_anchor); }

glm::vec3 Joint::WorldConnectedAnchor() const {
  if (Rigidbody* b = _connectedBody.Get()) return b->transform().TransformPoint(_connectedAnchor);
  return _connectedAnchor;
}

glm::vec3 Joint::BodyLocalPoint(const btRigidBody& b, const glm::vec3& world) {
  // For an unrotated body centred at (5, 0, 0), the world point (6, 2, 0) becomes (1, 2, 0).
  return ToGlm(b.getCenterOfMassTransform().inverse() * ToBt(world));
}

glm::vec3 Joint::BodyLocalDirection(const btRigidBody& b, const glm::vec3& world) {
  // The transpose of a rotation matrix is its inverse; the body's position is left out because a
  // direction has none.
  return ToGlm(b.getCenterOfMassTransform().getBasis().transpose() * ToBt(world));
}

void Joint::OnEnable() {
  if (!ownBody()) {
    Log::Error("joint on \"" + gameObject().name() + "\" has no Rigidbody on its object; it does nothing");
    return;
  }
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->AddJoint(*this);
}

void Joint::OnDisable() {
  // Unlike OnEnable this does not check for a body, so RemoveJoint can be given a joint that was
  // never added.
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->RemoveJoint(*this);
}

void Joint::DestroyConstraint() {
  if (!_constraint) return;
  // The Bullet world holds a plain pointer to the constraint, so it must let go before reset()
  // deletes it.
  if (_constraintWorld) _constraintWorld->removeConstraint(_constraint.get());
  _constraintWorld = nullptr;
  _constraint.reset();
  _builtOwn = _builtConnected = nullptr;
}

}  // namespace wf
