/*
 * Builds a Bullet box from the scaled size and has it replaced when the size is set.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

void BoxCollider::Describe(ComponentFields<BoxCollider>& f) {
  f.Inherit<Collider>().Field("size", &BoxCollider::_size);
}
WF_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::SetSize(const glm::vec3& s) {
  _size = s;
  RefreshShape();
}

btCollisionShape* BoxCollider::MakeShape(const glm::vec3& scale) const {
  // btBoxShape takes half extents: size 2 at scale 3 gives 3. The floor keeps a flat box from
  // having zero thickness.
  return new btBoxShape(ToBt(glm::max(glm::abs(_size * scale) * 0.5f, glm::vec3(1e-4f))));
}

float BoxCollider::Volume(const glm::vec3& scale) const {
  const glm::vec3 s = glm::abs(_size * scale);
  return s.x * s.y * s.z;
}

}  // namespace wf
