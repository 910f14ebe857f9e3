// The intercept lead of gunmen and bullets.
#include <gtest/gtest.h>

#include "enemies/LeadPrediction.h"

namespace wf::lead {
namespace {

TEST(LeadPrediction, PlusMinTakesTheSmallestNonNegativeRoot) {
  struct Case {
    float a, b, want;
  } cases[] = {{-1, -2, 0}, {-1, 0, 0}, {-1, 3, 3}, {2, -1, 2}, {2, 5, 2}, {5, 2, 2}, {0, 4, 0}, {3, 3, 3}};
  for (const Case& c : cases) EXPECT_EQ(PlusMin(c.a, c.b), c.want) << c.a << ", " << c.b;
}

TEST(LeadPrediction, AStationaryTargetIsAimedAtItself) {
  const glm::vec3 target(1, 2, 8);
  EXPECT_EQ(LinePrediction({0, 0, 0}, target, target, 5, 0.02f), target);
}

TEST(LeadPrediction, ATargetMovingAtBulletSpeedWithNoClosingIsAimedAtItself) {
  // |v| = s (A = 0) and v ⟂ d (B = 0); a step of 0.25 keeps the numbers exact.
  const glm::vec3 target(0, 0, 10), pre(1, 0, 10);
  EXPECT_EQ(LinePrediction({0, 0, 0}, target, pre, 4, 0.25f), target);
}

TEST(LeadPrediction, AtBulletSpeedTheLeadMeetsTheTargetHalfway) {
  // A = 0, B ≠ 0: t = -C / 2B steps. A target running straight at the gun meets the bullet midway.
  const glm::vec3 target(0, 0, 10), pre(0, 0, 11);
  EXPECT_EQ(LinePrediction({0, 0, 0}, target, pre, 4, 0.25f), glm::vec3(0, 0, 5));
}

TEST(LeadPrediction, ACrossingTargetIsLedSoTheBulletArrivesWithIt) {
  const glm::vec3 shooter(0, 0, 0), target(0, 0, 10), pre(-0.02f, 0, 10);  // 1 unit/s sideways
  const float speed = 5, step = 0.02f;
  const glm::vec3 p = LinePrediction(shooter, target, pre, speed, step);
  EXPECT_GT(p.x, 0.5f);
  // The bullet's time to p equals the target's time to p.
  const float bulletTime = glm::length(p - shooter) / speed;
  const float targetTime = (p.x - target.x) / 1.0f;
  EXPECT_NEAR(bulletTime, targetTime, 1e-2f);
}

TEST(LeadPrediction, NoPositiveMeetingTimeAimsAtTheTarget) {
  // A target running away faster than the bullet: both roots negative, t = 0.
  const glm::vec3 target(0, 0, 10), pre(0, 0, 9.8f);  // 10 units/s away from a 5 units/s bullet
  EXPECT_EQ(LinePrediction({0, 0, 0}, target, pre, 5, 0.02f), target);
}

}  // namespace
}  // namespace wf::lead
