// Collision: what a contact callback receives, valid only during the call. Names the other side
// (its collider, the object that stands for it, its body and transform), the contact points
// (deepest first), the relative velocity at the first point and the step's impulse.
#pragma once
#include <glm/glm.hpp>
#include <span>

namespace wf {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};   // world position, midway between the two surfaces
  glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
  float separation = 0;    // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  // The other collider.
  Collider& collider() const { return *_collider; }
  // The other collider's body, or null when it is static.
  Rigidbody* rigidbody() const { return _rigidbody; }
  // The other body's object when it has a body, else the other collider's own object.
  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;

  std::span<const ContactPoint> contacts() const { return {_contacts, _contactCount}; }
  size_t contactCount() const { return _contactCount; }
  // Contact i; the first is the deepest. Calling it with no contacts (exit) is an error.
  const ContactPoint& GetContact(size_t i) const { return _contacts[i]; }

  // The other side's velocity minus this side's, at the first contact point, sampled before the
  // step that made the contact (the speed of the impact, not what the solver left).
  glm::vec3 relativeVelocity{0.0f};
  // Total impulse the solver applied to this side in the step.
  glm::vec3 impulse{0.0f};

  Collider* _collider = nullptr;
  Rigidbody* _rigidbody = nullptr;
  GameObject* _gameObject = nullptr;
  const ContactPoint* _contacts = nullptr;
  size_t _contactCount = 0;
};

}  // namespace wf
