// Ray: an origin and a unit direction in world space (camera picking, casts).
#pragma once
#include <glm/glm.hpp>

namespace wf {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace wf
