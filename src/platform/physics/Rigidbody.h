// Rigidbody: makes its object (and the solid colliders below it, down to the next body) one
// simulated body. Mass, velocities, kinematic and gravity switches, drag, freeze constraints,
// excluded layers and forces. Owns its Bullet body and compound shape; a kinematic body follows
// its transform and reports the velocity of that motion.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/physics/ForceMode.h"
#include "platform/scene/BlockPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace wf {

class Collider;
class Joint;
class PhysicsWorld;
struct PhysicsProxy;

class Rigidbody final : public Component {
  WF_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return _mass; }
  // Recomputes the inertia from the colliders.
  void SetMass(float m);
  bool isKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool on);
  bool useGravity() const { return _useGravity; }
  void SetUseGravity(bool on);
  float drag() const { return _drag; }
  void SetDrag(float d);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float d);
  // Bit mask of RigidbodyConstraints.
  int constraints() const { return _constraints; }
  void SetConstraints(int mask);
  // Layers whose colliders this body never touches.
  uint32_t excludeLayers() const { return _excludeLayers; }
  void SetExcludeLayers(uint32_t mask);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  // Radians per second, world axes.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  // Velocity of a world point carried by the body.
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

  void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

  // Diagonal inertia in the body's frame; setting it stops the automatic one from the colliders
  // until ResetInertiaTensor (a chain of tiny spheres needs more than its shapes give).
  glm::vec3 inertiaTensor() const;
  void SetInertiaTensor(const glm::vec3& i);
  void ResetInertiaTensor();

  // World centre of mass (the body's colliders weighed by volume).
  glm::vec3 worldCenterOfMass() const;
  bool IsSleeping() const;
  void WakeUp();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnHierarchyChanged() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  void ApplyMassProps();
  void ApplyFlags();
  void ApplyFactors();
  void ApplyDamping();

  float _mass = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _isKinematic = false;
  bool _useGravity = true;
  int _constraints = 0;
  uint32_t _excludeLayers = 0;

  // Simulation state, kept by PhysicsWorld.
  std::unique_ptr<btRigidBody> _rb;
  std::unique_ptr<btCompoundShape> _compound;
  std::unique_ptr<btCollisionShape> _emptyShape;
  std::unique_ptr<PhysicsProxy> _proxy;
  // Solid colliders of the compound, child order; pooled: a part breaking off gets a new body.
  std::vector<Collider*, ScenePoolAllocator<Collider*>> _parts;
  glm::vec3 _comLocal{0.0f};  // centre of mass in the object's (unscaled) frame
  glm::vec3 _inertiaOverride{0.0f};
  bool _hasInertiaOverride = false;
  bool _registered = false;
  bool _inWorld = false;
  bool _shapeDirty = true;
  uint32_t _serial = 0;  // changes whenever the Bullet body leaves or joins the world
  int _depth = 0;
  uint64_t _writtenVersion = ~0ull;
  glm::vec3 _preVelocity{0.0f}, _preAngular{0.0f}, _preCom{0.0f};
};

}  // namespace wf
