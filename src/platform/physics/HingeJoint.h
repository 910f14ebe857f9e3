// HingeJoint: rotation about one axis through the anchor, with optional limits (degrees) and an
// optional motor (target speed in degrees per second, up to a force).
#pragma once
#include "platform/physics/Joint.h"

namespace wf {

class HingeJoint final : public Joint {
  WF_COMPONENT(HingeJoint)
 public:
  glm::vec3 axis() const { return _axis; }
  void SetAxis(const glm::vec3& a) {
    _axis = a;
    MarkDirty();
  }
  void SetLimits(bool use, float minDeg, float maxDeg) {
    _useLimits = use;
    _min = minDeg;
    _max = maxDeg;
    MarkDirty();
  }
  void SetMotor(bool use, float targetVelocity, float force) {
    _useMotor = use;
    _motorTargetVelocity = targetVelocity;
    _motorForce = force;
    MarkDirty();
  }

 protected:
  btTypedConstraint* MakeConstraint(btRigidBody& a, btRigidBody& b) override;

 private:
  glm::vec3 _axis{1, 0, 0};
  bool _useLimits = false;
  float _min = 0, _max = 0;
  bool _useMotor = false;
  float _motorTargetVelocity = 0, _motorForce = 0;
};

}  // namespace wf
