// SphereCollider: a sphere around the collider's centre; the largest scale axis scales it.
#pragma once
#include "platform/physics/Collider.h"

namespace wf {

class SphereCollider final : public Collider {
  WF_COMPONENT(SphereCollider)
 public:
  float radius() const { return _radius; }
  void SetRadius(float r);

 protected:
  btCollisionShape* MakeShape(const glm::vec3& scale) const override;
  float Volume(const glm::vec3& scale) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace wf
