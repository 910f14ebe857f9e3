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
    // Each corner is m * (x, y, z, 1), summed as the matrix product does, (m0 x + m1 y) +
    // (m2 z + m3 1), with the products shared between corners worked out once.
    const glm::vec4 xs[2] = {m[0] * min.x, m[0] * max.x};
    const glm::vec4 ys[2] = {m[1] * min.y, m[1] * max.y};
    const glm::vec4 zs[2] = {m[2] * min.z + m[3] * 1.0f, m[2] * max.z + m[3] * 1.0f};
    for (int i = 0; i < 8; ++i) out.Encapsulate(glm::vec3((xs[i & 1] + ys[(i >> 1) & 1]) + zs[(i >> 2) & 1]));
    return out;
  }
};

}  // namespace wf
