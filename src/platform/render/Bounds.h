// Bounds: an axis-aligned box in world or mesh space, used for culling and picking.
#pragma once
#include <glm/glm.hpp>

namespace wf {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  bool empty = true;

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
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  // The world box around this box carried by a matrix.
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
