// ShadowFrustum: the main light's view for the shadow map: an orthographic box of fixed size
// around a point ahead of the camera, looking along the light. Its centre moves in whole
// shadow-map texels across the light's view, so shadow edges do not crawl as the camera moves.
#pragma once
#include <glm/glm.hpp>

namespace wf {

struct ShadowFrustum {
  glm::mat4 viewProjection{1.0f};
  float texelWorld = 0;  // world size of one shadow-map texel

  // lightDirection: where the light travels; focus: the point to centre on; radius: half the
  // box's width; depth: how far the box reaches along the light on either side of focus.
  static ShadowFrustum Fit(const glm::vec3& lightDirection, const glm::vec3& focus, float radius, float depth,
                           int mapSize);
};

}  // namespace wf
