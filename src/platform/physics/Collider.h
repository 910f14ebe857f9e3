// Collider: a collision shape on an object, with a centre offset and a trigger flag. Solid
// colliders on a body's object and its children (down to the next body) form that body's
// compound; a collider with no body is static; a trigger never pushes and only reports overlaps.
// The collider owns its Bullet shape (and, static or trigger, its own collision object).
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/physics/BulletHeap.h"
#include "platform/scene/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

class btCollisionShape;
class btCollisionObject;

namespace wf {

class Rigidbody;
class Behaviour;
class PhysicsWorld;
struct PhysicsProxy;

class Collider : public Component {
  WF_COMPONENT(Collider)
 public:
  ~Collider() override;

  bool isTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool on);
  glm::vec3 center() const { return _center; }
  void SetCenter(const glm::vec3& c);

  // The body this collider belongs to (nearest enabled Rigidbody on its object or an ancestor).
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as it stands now.
  Bounds bounds() const;
  glm::vec3 ClosestPointOnBounds(const glm::vec3& p) const { return bounds().ClosestPoint(p); }
  // World position and rotation of the shape's centre.
  glm::vec3 WorldCenter() const;

  // Shape data changed (size, radius, scale): the shape is rebuilt before the next step or query.
  void RefreshShape();

 protected:
  Collider();
  // Builds the Bullet shape for the collider's current size at this world scale (null: nothing).
  virtual btCollisionShape* MakeShape(const glm::vec3& scale) const = 0;
  // Rough volume of the shape, to weigh centres of mass.
  virtual float Volume(const glm::vec3& scale) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;
  void OnHierarchyChanged() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend struct PhysicsWorldImpl;
  btCollisionShape* EnsureShape() const;

  glm::vec3 _center{0.0f};
  bool _isTrigger = false;

  // Registration state, kept by PhysicsWorld.
  enum class Mode : uint8_t { None, Static, Trigger, BodyPart };
  mutable std::unique_ptr<btCollisionShape> _shape;
  mutable glm::vec3 _shapeScale{0.0f};
  std::unique_ptr<btCollisionObject> _object;  // static or trigger
  std::unique_ptr<PhysicsProxy> _proxy;
  Mode _mode = Mode::None;
  bool _registered = false;
  bool _inWorld = false;
  uint32_t _id = 0;
  Rigidbody* _body = nullptr;  // valid while registered: a body unregisters its parts first
  int _childIndex = -1;
  uint64_t _poseVersion = ~0ull;
  // The behaviours its callbacks go to (own object, then the body's), rebuilt when the
  // components of either object change.
  std::vector<Ref<Behaviour>, BulletHeap::Allocator<Ref<Behaviour>>> _targets;
  uint64_t _targetsSignature = 0;
  int _targetsInUse = 0;
};

}  // namespace wf
