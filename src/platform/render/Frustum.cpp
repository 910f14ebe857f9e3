/*
 * Derives six inward-facing planes from a view-projection matrix and tests boxes and points
 * against them. A box is rejected only when it lies wholly outside one plane, so a box near a
 * frustum corner can pass without being inside.
 */
#include "platform/render/Frustum.h"

namespace wf {

Frustum::Frustum(const glm::mat4& m) {
  // glm indexes by column first, so each row is gathered across the four columns.
  glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  _planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // Unit normals make the plane tests yield true distances.
  for (auto& p : _planes) p /= glm::length(glm::vec3(p));
}

bool Frustum::Intersects(const Bounds& b) const {
  if (b.empty) return false;
  for (const glm::vec4& p : _planes) {
    // The corner farthest along the plane normal.
    glm::vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
    if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
  }
  return true;
}

bool Frustum::Contains(const glm::vec3& pt) const {
  for (const glm::vec4& p : _planes)
    if (glm::dot(glm::vec3(p), pt) + p.w < 0) return false;
  return true;
}

}  // namespace wf
