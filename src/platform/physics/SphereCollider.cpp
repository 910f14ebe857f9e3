/*
 * Turns a radius and a scale into a Bullet sphere and a volume, both using the largest scale axis
 * so that the shape stays round.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

void SphereCollider::Describe(ComponentFields<SphereCollider>& f) {
  f.Inherit<Collider>().Field("radius", &SphereCollider::_radius);
}
WF_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::SetRadius(float r) {
  _radius = r;
  RefreshShape();
}

static float MaxAxis(const glm::vec3& s) { return std::max(s.x, std::max(s.y, s.z)); }

btCollisionShape* SphereCollider::MakeShape(const glm::vec3& scale) const {
  // Radius 0.5 at scale (1, 2, 1) gives 1; the floor keeps a zero radius from making an empty
  // sphere.
  return new btSphereShape(std::max(std::abs(_radius) * MaxAxis(scale), 1e-4f));
}

float SphereCollider::Volume(const glm::vec3& scale) const {
  const float r = std::abs(_radius) * MaxAxis(scale);
  return 4.18879f * r * r * r;
}

}  // namespace wf
