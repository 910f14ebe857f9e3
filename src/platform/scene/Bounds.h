// Bounds: an axis-aligned box (world or mesh space): a collider's bounds, culling and picking
// boxes. Empty until something is put in it.
#pragma once
#include <glm/glm.hpp>

namespace wf {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool empty = true;

  static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {lo, hi, false}; }
  static Bounds FromCenterExtents(const glm::vec3& c, const glm::vec3& e) { return {c - e, c + e, false}; }

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }  // half the size
  glm::vec3 size() const { return max - min; }
  bool Contains(const glm::vec3& p) const {
    return !empty && glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
  }
  // The point of the box nearest to p (p itself when inside).
  glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min, max); }

  void Encapsulate(const glm::vec3& p) {
    if (empty) {
      min = max = p;
      empty = false;
      return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Expand(float amount) {
    min -= glm::vec3(amount);
    max += glm::vec3(amount);
  }
  // The box around this one carried by a matrix.
  Bounds Transformed(const glm::mat4& m) const {
    Bounds out;
    if (empty) return out;
    for (int i = 0; i < 8; ++i) {
      glm::vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
      out.Encapsulate(glm::vec3(m * glm::vec4(c, 1)));
    }
    return out;
  }
};

}  // namespace wf
