// Frustum: the six planes of a camera's view volume, for culling renderers by their bounds.
#pragma once
#include <array>

#include <glm/glm.hpp>

#include "platform/scene/Bounds.h"

namespace wf {

class Frustum {
 public:
  // From a GL-style view-projection matrix (clip z in [-w, w]).
  explicit Frustum(const glm::mat4& viewProjection);
  // True when any part of the box may be inside (conservative at the corners).
  bool Intersects(const Bounds& b) const;
  bool Contains(const glm::vec3& p) const;

 private:
  std::array<glm::vec4, 6> _planes;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace wf
