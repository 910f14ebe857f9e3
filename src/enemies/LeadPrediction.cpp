/*
 * Solves for the number of physics steps after which a bullet and a steadily moving target are
 * equally far from the muzzle, then moves the target position on by that many steps. PlusMin picks
 * which of the two solutions to use.
 */
#include "enemies/LeadPrediction.h"

#include <cmath>

namespace wf::lead {

float PlusMin(float a, float b) {
  // PlusMin(-2, 5) gives 5, PlusMin(3, -1) gives 3 and PlusMin(-1, -4) gives 0.
  if (a < 0) return b <= 0 ? 0 : b;
  return (b < 0 || a < b) ? a : b;
}

glm::vec3 LinePrediction(const glm::vec3& shotPosition, const glm::vec3& targetPosition,
                         const glm::vec3& targetPrePosition, float bulletSpeed, float step) {
  const glm::vec3 v = targetPosition - targetPrePosition;
  const float s = bulletSpeed * step;
  const glm::vec3 d = targetPosition - shotPosition;
  // The meeting condition |d + v*t| = s*t becomes A*t*t + 2*B*t + C = 0. With d = (4, 0, 0), v =
  // (0, 0, 3) and s = 5, A is -16, B is 0 and C is 16; the roots are 1 and -1, so the aim is one
  // step ahead.
  const float A = glm::dot(v, v) - s * s;
  const float B = glm::dot(d, v);
  const float C = glm::dot(d, d);
  float t;
  // Target and bullet are equally fast, so the squared term vanishes and dividing by A would fail.
  // With B also zero there is nothing to solve for.
  if (A == 0) {
    if (B == 0) return targetPosition;
    t = -C / (2 * B);
  } else {
    // The absolute value keeps the root from becoming NaN when no meeting exists; t is then a
    // fallback, not a meeting time.
    const float D = std::sqrt(std::abs(B * B - A * C));
    t = PlusMin((-B - D) / A, (-B + D) / A);
  }
  return targetPosition + v * t;
}

}  // namespace wf::lead
