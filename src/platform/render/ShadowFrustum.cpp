#include "platform/render/ShadowFrustum.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace wf {

ShadowFrustum ShadowFrustum::Fit(const glm::vec3& lightDirection, const glm::vec3& focus, float radius,
                                 float depth, int mapSize) {
  glm::vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
  glm::vec3 up = std::abs(dir.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  // The rotation alone depends only on the light, so snapping in its frame is stable.
  glm::mat4 rotation = glm::lookAt(glm::vec3(0.0f), dir, up);
  ShadowFrustum f;
  f.texelWorld = 2 * radius / static_cast<float>(mapSize);
  glm::vec3 centre = glm::vec3(rotation * glm::vec4(focus, 1.0f));
  centre.x = std::round(centre.x / f.texelWorld) * f.texelWorld;
  centre.y = std::round(centre.y / f.texelWorld) * f.texelWorld;
  glm::mat4 view = glm::translate(glm::mat4(1.0f), -centre) * rotation;
  // In view space the box looks down -z; the focus sits at z = 0.
  glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, -depth, depth);
  f.viewProjection = proj * view;
  return f;
}

}  // namespace wf
