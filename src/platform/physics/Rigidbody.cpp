/*
 * Keeps a Bullet body in step with the component's own settings. Setters store a value in the
 * component, then push it through one of the Apply methods, which rebuild that part of the Bullet
 * state from the stored fields. Enabling, disabling, moving in the hierarchy, or changing the
 * kinematic switch or excluded layers goes through PhysicsWorld instead, because the body has to
 * join, leave or re-join the world. Velocities live only in Bullet, and the methods that write
 * them or add forces also wake the body.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/scene/World.h"

namespace wf {

namespace {
constexpr float MIN_MASS = 1e-7f;
constexpr float DRAG_STEP = 0.02f;  // the fixed step the drag conversion assumes

// Bullet scales velocity by (1 - d)^dt; per step we want 1 / (1 + drag * dt).
float BulletDamping(float drag) {
  // Inverts Bullet's formula at the assumed step. For drag 1, perStep is 1 / 1.02 = 0.980 and its
  // 50th power is 0.371, so d is 0.629; over 0.02 s Bullet then scales by 0.371^0.02 = 0.980
  // again. At other step lengths the match is approximate.
  if (drag <= 0) return 0;
  const float perStep = 1.0f / (1.0f + drag * DRAG_STEP);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / DRAG_STEP), 0.0f, 1.0f);
}
}  // namespace

// Values written through these member pointers skip the setters, so their clamps don't apply;
// ApplyMassProps and the force methods limit the mass again for themselves.
void Rigidbody::Describe(ComponentFields<Rigidbody>& f) {
  f.Field("mass", &Rigidbody::_mass)
      .Field("drag", &Rigidbody::_drag)
      .Field("angularDrag", &Rigidbody::_angularDrag)
      .Field("isKinematic", &Rigidbody::_isKinematic)
      .Field("useGravity", &Rigidbody::_useGravity)
      .Field("constraints", &Rigidbody::_constraints)
      .Field("excludeLayers", &Rigidbody::_excludeLayers);
}
WF_REGISTER_COMPONENT(Rigidbody)

Rigidbody::Rigidbody() {
  // Bullet needs a shape from the start, so the empty one stands in until there are colliders.
  // With the body made here, setters work before the component is enabled.
  _emptyShape = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, _emptyShape.get(), btVector3(1, 1, 1));
  _rb = std::make_unique<btRigidBody>(info);
}

// Defined here because the header only forward-declares the Bullet types its unique_ptr members
// delete.
Rigidbody::~Rigidbody() = default;

static PhysicsWorld* PhysicsOf(const Component& c) { return c.world().GetSystem<PhysicsWorld>(); }

void Rigidbody::OnEnable() {
  if (auto* p = PhysicsOf(*this)) p->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto* p = PhysicsOf(*this)) p->RemoveBody(*this);
}

void Rigidbody::OnHierarchyChanged() {
  if (auto* p = PhysicsOf(*this)) {
    p->BodyChanged(*this);
    p->MarkAttachmentsDirty();
  }
  // Back to the field's initial value, so no version noted before the move is kept.
  _writtenVersion = ~0ull;
}

// Zero mass and inertia make a kinematic body immovable to the solver. Otherwise an override wins
// over the shape's inertia, and an empty shape, which has none to compute, gets a tenth of the
// mass on each axis: mass 2 gives 0.2.
void Rigidbody::ApplyMassProps() {
  if (_isKinematic) {
    _rb->setMassProps(0, btVector3(0, 0, 0));
  } else {
    const float m = std::max(_mass, MIN_MASS);
    btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);
    const btCollisionShape* s = _rb->getCollisionShape();
    if (_hasInertiaOverride)
      inertia = ToBt(_inertiaOverride);
    else if (s && s->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
      s->calculateLocalInertia(m, inertia);
    _rb->setMassProps(m, inertia);
  }
  // Brings the world-space inverse inertia, which AddTorque reads, in line with the new diagonal.
  _rb->updateInertiaTensor();
}

void Rigidbody::ApplyFlags() {
  int cf = _rb->getCollisionFlags() &
           ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (_isKinematic) cf |= btCollisionObject::CF_KINEMATIC_OBJECT;
  _rb->setCollisionFlags(cf);
  int flags = _rb->getFlags();
  // Without this flag the Bullet world would put its own gravity on the body when it is added,
  // undoing the zero set below.
  flags = _useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY : flags | BT_DISABLE_WORLD_GRAVITY;
  _rb->setFlags(flags);
  const PhysicsWorld* p = PhysicsOf(*this);
  const glm::vec3 g = _useGravity && p ? p->gravity() : glm::vec3(0.0f);
  _rb->setGravity(ToBt(g));
}

void Rigidbody::ApplyFactors() {
  using namespace RigidbodyConstraints;
  // A set bit gives factor 0 and a clear one 1. The factors only scale later impulses, so the
  // current velocity is multiplied as well: freezing Y turns (1, 2, 3) into (1, 0, 3).
  auto axis = [&](int bit) { return (_constraints & bit) ? 0.0f : 1.0f; };
  const btVector3 lin(axis(FREEZE_POSITION_X), axis(FREEZE_POSITION_Y), axis(FREEZE_POSITION_Z));
  const btVector3 ang(axis(FREEZE_ROTATION_X), axis(FREEZE_ROTATION_Y), axis(FREEZE_ROTATION_Z));
  _rb->setLinearFactor(lin);
  _rb->setAngularFactor(ang);
  _rb->setLinearVelocity(_rb->getLinearVelocity() * lin);
  _rb->setAngularVelocity(_rb->getAngularVelocity() * ang);
}

void Rigidbody::ApplyDamping() { _rb->setDamping(BulletDamping(_drag), BulletDamping(_angularDrag)); }

void Rigidbody::SetMass(float m) {
  _mass = std::max(m, MIN_MASS);
  ApplyMassProps();
}

void Rigidbody::SetIsKinematic(bool on) {
  if (_isKinematic == on) return;
  _isKinematic = on;
  // The forced call is needed because setActivationState leaves a body marked DISABLE_DEACTIVATION
  // as it is.
  if (!on) _rb->forceActivationState(ACTIVE_TAG);
  // The body moves between Bullet's static and dynamic lists: it re-joins the world.
  if (auto* p = PhysicsOf(*this)) p->BodyChanged(*this);
  // Flags go before mass: while the mass is still zero, setGravity only stores the acceleration,
  // and setMassProps then turns it into a force for the new mass.
  ApplyFlags();
  ApplyMassProps();
}

void Rigidbody::SetUseGravity(bool on) {
  _useGravity = on;
  ApplyFlags();
  _rb->activate(true);
}

void Rigidbody::SetDrag(float d) {
  _drag = std::max(d, 0.0f);
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float d) {
  _angularDrag = std::max(d, 0.0f);
  ApplyDamping();
}

void Rigidbody::SetConstraints(int mask) {
  _constraints = mask & RigidbodyConstraints::FREEZE_ALL;
  ApplyFactors();
}

void Rigidbody::SetExcludeLayers(uint32_t mask) {
  if (_excludeLayers == mask) return;
  _excludeLayers = mask;
  if (auto* p = PhysicsOf(*this)) p->BodyChanged(*this);  // pairs are filtered afresh
}

glm::vec3 Rigidbody::velocity() const { return ToGlm(_rb->getLinearVelocity()); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
  // The factor keeps frozen axes at zero.
  _rb->setLinearVelocity(ToBt(v) * _rb->getLinearFactor());
  _rb->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return ToGlm(_rb->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  _rb->setAngularVelocity(ToBt(w) * _rb->getAngularFactor());
  _rb->activate(true);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  const glm::quat r = transform().rotation();
  // _comLocal is in the unscaled frame, so it is rotated and moved but not scaled.
  return transform().position() + r * _comLocal;
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& p) const {
  // Spin adds w x r: turning at 1 rad/s about Y, a point 2 units along X from the centre gains (0,
  // 0, -2).
  return velocity() + glm::cross(angularVelocity(), p - worldCenterOfMass());
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (_isKinematic) return;
  const btVector3 v = ToBt(f);
  const float m = std::max(_mass, MIN_MASS);
  switch (mode) {
    case ForceMode::Force:
      _rb->applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      // Multiplying by the mass cancels Bullet's division by it: acceleration 3 on mass 2 is
      // applied as force 6. Forces act over the next step, while impulses change the velocity at
      // once.
      _rb->applyCentralForce(v * m);
      break;
    case ForceMode::Impulse:
      _rb->applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      _rb->applyCentralImpulse(v * m);
      break;
  }
  _rb->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
  if (_isKinematic) return;
  const float m = std::max(_mass, MIN_MASS);
  const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const btVector3 v = ToBt(perMass ? f * m : f);
  const btVector3 rel = ToBt(p - worldCenterOfMass());
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    _rb->applyForce(v, rel);
  else
    _rb->applyImpulse(v, rel);
  _rb->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (_isKinematic) return;
  btVector3 v = ToBt(t);
  // Mass-independent modes scale by the inertia so the angular change is as asked.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // The kinematic return above also protects this inverse, since a kinematic body's inverse
    // inertia is all zero.
    const btMatrix3x3& invI = _rb->getInvInertiaTensorWorld();
    v = invI.inverse() * v;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    _rb->applyTorque(v);
  else
    _rb->applyTorqueImpulse(v);
  _rb->activate(true);
}

glm::vec3 Rigidbody::inertiaTensor() const {
  const btVector3 inv = _rb->getInvInertiaDiagLocal();
  // A zero inverse, as on a kinematic body, is reported as 0.
  auto invert = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
  return {invert(inv.x()), invert(inv.y()), invert(inv.z())};
}

void Rigidbody::SetInertiaTensor(const glm::vec3& i) {
  // Kept above zero because Bullet reads a zero inertia as an axis that can't be turned.
  _inertiaOverride = glm::max(i, glm::vec3(1e-9f));
  _hasInertiaOverride = true;
  ApplyMassProps();
}

void Rigidbody::ResetInertiaTensor() {
  _hasInertiaOverride = false;
  ApplyMassProps();
}

bool Rigidbody::IsSleeping() const { return _rb->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() { _rb->activate(true); }

}  // namespace wf
