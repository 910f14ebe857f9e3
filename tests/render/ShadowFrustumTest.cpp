// The main light's shadow box: it covers the focus, and as the focus drifts the box moves in
// whole shadow-map texels only, so a fixed point of the world lands on the same sub-texel spot.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ShadowFrustum.h"

namespace wf {
namespace {

constexpr int kMap = 2048;

glm::vec2 MapTexel(const ShadowFrustum& f, const glm::vec3& world) {
  glm::vec4 p = f.viewProjection * glm::vec4(world, 1.0f);
  return (glm::vec2(p) / p.w * 0.5f + 0.5f) * static_cast<float>(kMap);
}

float Fraction(float x) { return x - std::floor(x); }

TEST(ShadowFrustum, CoversTheFocusAndMovesInWholeTexels) {
  const glm::vec3 directions[] = {
      glm::normalize(glm::vec3(0.3f, -1, 0.5f)), {0, -1, 0}, glm::normalize(glm::vec3(1, -0.2f, 0))};
  for (const glm::vec3& dir : directions) {
    glm::vec3 focus(1.2f, 0.5f, 6.0f), fixed(2.7f, 0.0f, 4.1f);
    ShadowFrustum a = ShadowFrustum::Fit(dir, focus, 13, 40, kMap);
    EXPECT_NEAR(a.texelWorld, 26.0f / kMap, 1e-6f);
    glm::vec2 centre = MapTexel(a, focus);
    EXPECT_NEAR(centre.x, kMap / 2.0f, 1.0f);
    EXPECT_NEAR(centre.y, kMap / 2.0f, 1.0f);
    glm::vec2 before = MapTexel(a, fixed);
    for (float step : {0.001f, 0.0137f, 0.4f, 3.3f}) {
      ShadowFrustum b = ShadowFrustum::Fit(dir, focus + glm::vec3(step, 0.2f * step, -step), 13, 40, kMap);
      glm::vec2 after = MapTexel(b, fixed);
      EXPECT_NEAR(Fraction(after.x - before.x + 0.5f), 0.5f, 0.02f) << "step " << step;
      EXPECT_NEAR(Fraction(after.y - before.y + 0.5f), 0.5f, 0.02f) << "step " << step;
    }
  }
}

TEST(ShadowFrustum, ReachesAlongTheLightOnBothSidesOfTheFocus) {
  glm::vec3 dir(0, -1, 0), focus(0, 1, 0);
  ShadowFrustum f = ShadowFrustum::Fit(dir, focus, 10, 20, kMap);
  auto depth = [&](glm::vec3 p) { return (f.viewProjection * glm::vec4(p, 1.0f)).z; };
  EXPECT_NEAR(depth(focus), 0.0f, 1e-4f);
  EXPECT_LT(depth({0, 15, 0}), depth({0, -15, 0})) << "nearer the light is nearer in depth";
  EXPECT_GT(depth({0, 15, 0}), -1.0f);
  EXPECT_LT(depth({0, -15, 0}), 1.0f);
}

}  // namespace
}  // namespace wf
