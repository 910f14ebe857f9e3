/*
 * Ties a collider to the physics world: enabling and disabling add and remove it, and later
 * changes are reported through ColliderChanged. Without a PhysicsWorld these calls are skipped.
 * EnsureShape makes the Bullet shape on first need, and RefreshShape drops it so that the next
 * need builds a new one.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace wf {

void Collider::Describe(ComponentFields<Collider>& f) {
  f.Field("center", &Collider::_center).Field("isTrigger", &Collider::_isTrigger);
}

// Defined here because the header only forward-declares types that its unique_ptr members delete.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool on) {
  if (_isTrigger == on) return;
  _isTrigger = on;
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->ColliderChanged(*this);
}

void Collider::SetCenter(const glm::vec3& c) {
  _center = c;
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The stored body answers at once while registered, even when null; otherwise the search climbs
  // from the collider's own object.
  if (_registered && _mode != Mode::None) return _body;
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* b = o->GetComponent<Rigidbody>(); b && b->isActiveAndEnabled()) return b;
  return nullptr;
}

glm::vec3 Collider::WorldCenter() const { return transform().TransformPoint(_center); }

btCollisionShape* Collider::EnsureShape() const {
  if (!_shape) {
    // Absolute values, so a mirrored object gives the same shape as an unmirrored one.
    _shapeScale = glm::abs(transform().lossyScale());
    _shape.reset(MakeShape(_shapeScale));
    if (_shape) _shape->setUserPointer(const_cast<Collider*>(this));
  }
  return _shape.get();
}

void Collider::RefreshShape() {
  auto* p = world().GetSystem<PhysicsWorld>();
  if (p) p->ColliderChanged(*this);  // Bullet lets go of the shape first
  _shape.reset();
}

Bounds Collider::bounds() const {
  btCollisionShape* s = EnsureShape();
  const glm::vec3 c = WorldCenter();
  // Without a shape the box has zero size but still sits at the collider's centre.
  if (!s) return Bounds::FromMinMax(c, c);
  btVector3 lo, hi;
  // Scale is already built into the shape, so only rotation and position are passed.
  s->getAabb(ToBt(transform().rotation(), c), lo, hi);
  return Bounds::FromMinMax(ToGlm(lo), ToGlm(hi));
}

void Collider::OnEnable() {
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->AddCollider(*this);
}

void Collider::OnDisable() {
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->RemoveCollider(*this);
}

void Collider::OnLayerChanged() {
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->ColliderChanged(*this);
}

void Collider::OnHierarchyChanged() {
  if (auto* p = world().GetSystem<PhysicsWorld>()) p->ColliderChanged(*this);
}

}  // namespace wf
