/*
 * Turns a radius, total height and axis into a Bullet capsule and a volume, both worked out from
 * the same scaled Dimensions.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

void CapsuleCollider::Describe(ComponentFields<CapsuleCollider>& f) {
  f.Inherit<Collider>()
      .Field("radius", &CapsuleCollider::_radius)
      .Field("height", &CapsuleCollider::_height)
      .Field("direction", &CapsuleCollider::_direction);
}
WF_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::SetRadius(float r) {
  _radius = r;
  RefreshShape();
}
void CapsuleCollider::SetHeight(float h) {
  _height = h;
  RefreshShape();
}
void CapsuleCollider::SetDirection(int axis) {
  _direction = axis;
  RefreshShape();
}

namespace {
// Radius and cylinder length (between the cap centres) after scaling.
void Dimensions(float radius, float height, int dir, const glm::vec3& s, float& r, float& len) {
  // A direction outside 0 to 2 counts as y, matching the default case in MakeShape.
  const int d = dir < 0 || dir > 2 ? 1 : dir;
  // The caps stay round, so the larger of the two cross scales sets the radius.
  const float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
  r = std::max(std::abs(radius) * across, 1e-4f);
  // Bullet wants the length between cap centres: height 2 and radius 0.5 at scale 1 give 1. A
  // height shorter than the two caps gives 0, a sphere.
  len = std::max(std::abs(height) * s[d] - 2 * r, 0.0f);
}
}  // namespace

btCollisionShape* CapsuleCollider::MakeShape(const glm::vec3& scale) const {
  float r, len;
  Dimensions(_radius, _height, _direction, scale, r, len);
  switch (_direction) {
    case 0:
      return new btCapsuleShapeX(r, len);
    case 2:
      return new btCapsuleShapeZ(r, len);
    default:
      return new btCapsuleShape(r, len);
  }
}

float CapsuleCollider::Volume(const glm::vec3& scale) const {
  float r, len;
  Dimensions(_radius, _height, _direction, scale, r, len);
  // A cylinder plus two caps that together make one sphere.
  return 3.14159265f * r * r * (len + 4.0f / 3.0f * r);
}

}  // namespace wf
