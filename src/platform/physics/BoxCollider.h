// BoxCollider: a box of the given size around the collider's centre, in the object's axes.
#pragma once
#include "platform/physics/Collider.h"

namespace wf {

class BoxCollider final : public Collider {
  WF_COMPONENT(BoxCollider)
 public:
  glm::vec3 size() const { return _size; }
  void SetSize(const glm::vec3& s);

 protected:
  btCollisionShape* MakeShape(const glm::vec3& scale) const override;
  float Volume(const glm::vec3& scale) const override;

 private:
  glm::vec3 _size{1.0f};
};

}  // namespace wf
