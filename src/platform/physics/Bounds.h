// Bounds: an axis-aligned box in world space (a collider's bounds), with the closest-point and
// containment tests game code uses.
#pragma once
#include <glm/glm.hpp>

namespace wf {

struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};  // half the size

  static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  glm::vec3 min() const { return center - extents; }
  glm::vec3 max() const { return center + extents; }
  glm::vec3 size() const { return extents * 2.0f; }
  bool Contains(const glm::vec3& p) const {
    return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
  }
  // The point of the box nearest to p (p itself when inside).
  glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }
};

}  // namespace wf
