// CharacterJoint: a ragdoll joint (cone and twist). Twist about `axis`, swing about `swingAxis`
// and the axis perpendicular to both; limits in degrees. With both swing limits at 180 or more
// it is a plain ball joint (rope links).
#pragma once
#include "platform/physics/Joint.h"

namespace wf {

class CharacterJoint final : public Joint {
  WF_COMPONENT(CharacterJoint)
 public:
  glm::vec3 axis() const { return _axis; }
  void SetAxis(const glm::vec3& a) {
    _axis = a;
    MarkDirty();
  }
  glm::vec3 swingAxis() const { return _swingAxis; }
  void SetSwingAxis(const glm::vec3& a) {
    _swingAxis = a;
    MarkDirty();
  }
  void SetTwistLimits(float low, float high) {
    _lowTwistLimit = low;
    _highTwistLimit = high;
    MarkDirty();
  }
  void SetSwingLimits(float swing1, float swing2) {
    _swing1Limit = swing1;
    _swing2Limit = swing2;
    MarkDirty();
  }

 protected:
  btTypedConstraint* MakeConstraint(btRigidBody& a, btRigidBody& b) override;

 private:
  glm::vec3 _axis{1, 0, 0};
  glm::vec3 _swingAxis{0, 1, 0};
  float _lowTwistLimit = -20;
  float _highTwistLimit = 70;
  float _swing1Limit = 40;
  float _swing2Limit = 40;
};

}  // namespace wf
