// CapsuleCollider: a capsule of total height `height` (caps included) and `radius` along the
// object's x, y or z axis (direction 0, 1, 2), around the collider's centre.
#pragma once
#include "platform/physics/Collider.h"

namespace wf {

class CapsuleCollider final : public Collider {
  WF_COMPONENT(CapsuleCollider)
 public:
  float radius() const { return _radius; }
  float height() const { return _height; }
  int direction() const { return _direction; }
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);

 protected:
  btCollisionShape* MakeShape(const glm::vec3& scale) const override;
  float Volume(const glm::vec3& scale) const override;

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  int _direction = 1;
};

}  // namespace wf
