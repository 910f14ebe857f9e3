/*
 * Turns a vertex list into a convex hull for Bullet, so hollows in the mesh are filled in.
 * Vertices stay unscaled; scale is applied whenever a shape or volume is computed.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/physics/PhysicsWorldImpl.h"

namespace wf {

void MeshCollider::Describe(ComponentFields<MeshCollider>& f) {
  f.Inherit<Collider>().Field("vertices", &MeshCollider::_vertices);
}
WF_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::SetVertices(const std::vector<glm::vec3>& v) {
  _vertices.assign(v.begin(), v.end());
  RefreshShape();
}

btCollisionShape* MeshCollider::MakeShape(const glm::vec3& scale) const {
  if (_vertices.size() < 4) return nullptr;  // no volume to collide with
  auto* hull = new btConvexHullShape();
  // False skips the bounds update per point, so recalcLocalAabb must follow once all are added.
  for (const glm::vec3& v : _vertices) hull->addPoint(ToBt(v * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  return hull;
}

float MeshCollider::Volume(const glm::vec3& scale) const {
  if (_vertices.empty()) return 0;
  glm::vec3 lo(_vertices[0] * scale), hi = lo;
  for (const glm::vec3& v : _vertices) {
    lo = glm::min(lo, v * scale);
    hi = glm::max(hi, v * scale);
  }
  const glm::vec3 s = hi - lo;
  // Half the bounding box stands in for the hull: extents 2, 2, 2 give 4.
  return s.x * s.y * s.z * 0.5f;
}

}  // namespace wf
