// Joint: ties the body on its own object to a connected body (or to a fixed point in the world
// when there is none). Anchors are in each body's object space. A joint breaks when the force
// it carries reaches breakForce (0 breaks it at the next step): its object's behaviours get
// OnJointBreak and the joint component is destroyed.
#pragma once
#include <glm/glm.hpp>
#include <limits>
#include <memory>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

class btTypedConstraint;
class btRigidBody;
class btDynamicsWorld;

namespace wf {

class PhysicsWorld;

class Joint : public Component {
  WF_COMPONENT(Joint)
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return _connectedBody.Get(); }
  // Settable and clearable at run time; the connected anchor is left as it is.
  void SetConnectedBody(Rigidbody* body);
  // In the own object's local space.
  glm::vec3 anchor() const { return _anchor; }
  void SetAnchor(const glm::vec3& a);
  // In the connected body's local space (world space when there is no connected body).
  glm::vec3 connectedAnchor() const { return _connectedAnchor; }
  void SetConnectedAnchor(const glm::vec3& a);
  bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
  void SetAutoConfigureConnectedAnchor(bool on) { _autoConfigureConnectedAnchor = on; }
  float breakForce() const { return _breakForce; }
  void SetBreakForce(float f);
  float breakTorque() const { return _breakTorque; }
  void SetBreakTorque(float t);
  bool enableCollision() const { return _enableCollision; }
  void SetEnableCollision(bool on);
  bool broken() const { return _broken; }
  // The force the joint carried in the last step.
  float currentForce() const { return _currentForce; }

  // World positions of the two anchors.
  glm::vec3 WorldAnchor() const;
  glm::vec3 WorldConnectedAnchor() const;

 protected:
  Joint();
  // Builds the Bullet constraint between a (own body) and b (connected, or the fixed body) for
  // the anchors as they stand now; null for joints that act by forces (the spring).
  virtual btTypedConstraint* MakeConstraint(btRigidBody& a, btRigidBody& b) { return nullptr; }
  // Joints without a Bullet constraint act here, before each step; returns the force carried.
  virtual float ApplyForces(float dt) { return 0; }

  void OnEnable() override;
  void OnDisable() override;

  // Helpers for MakeConstraint: a world point / direction expressed in a body's frame.
  static glm::vec3 BodyLocalPoint(const btRigidBody& b, const glm::vec3& world);
  static glm::vec3 BodyLocalDirection(const btRigidBody& b, const glm::vec3& world);
  Rigidbody* ownBody() const;
  void MarkDirty() { _dirty = true; }

  Ref<Rigidbody> _connectedBody;
  glm::vec3 _anchor{0.0f};
  glm::vec3 _connectedAnchor{0.0f};
  bool _autoConfigureConnectedAnchor = true;
  float _breakForce = std::numeric_limits<float>::infinity();
  float _breakTorque = std::numeric_limits<float>::infinity();
  bool _enableCollision = false;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  void DestroyConstraint();

  std::unique_ptr<btTypedConstraint> _constraint;
  btDynamicsWorld* _constraintWorld = nullptr;  // the world holding _constraint
  bool _registered = false;
  bool _dirty = true;
  bool _broken = false;
  bool _autoConfigured = false;
  float _currentForce = 0;
  Rigidbody* _builtOwn = nullptr;
  Rigidbody* _builtConnected = nullptr;
  uint32_t _builtOwnSerial = 0, _builtConnectedSerial = 0;
};

}  // namespace wf
