// Transform tweens: rotations the short way and as literal full turns, axis moves, shakes and
// punches (bounds, end position, fade-out, snapping, determinism).
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// Same orientation (q and -q are the same rotation).
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so the
  // threshold below accepts about half a degree of difference.
  float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
  if (d > 1 - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ, |dot| = " << d;
}

// The scheduler is declared after the world, so it is destroyed first, before the world that its
// tweens' transforms were created in.
class Motion : public ::testing::Test {
 protected:
  World world;
  TweenScheduler s;  // driven by hand
  Transform& Make(const char* name) { return world.CreateObject(name)->transform(); }
};

TEST_F(Motion, FullTurnTakesTheEndAngleLiterally) {
  Transform& roller = Make("roller");
  s.LocalRotate(&roller, {0, 0, 360}, 1, RotateMode::FullTurn).SetEase(Ease::Linear).SetLoops(-1);
  Transform& still = Make("still");
  s.LocalRotate(&still, {0, 0, 360}, 1).SetEase(Ease::Linear);  // the short way: no move
  // The running times are 0.25, 0.5, 0.75 and 1.25 s. The last lies a quarter into the second
  // loop, so it expects 90 degrees again.
  struct Case {
    double at;
    float z;
  } cases[] = {{0.25, 90}, {0.25, 180}, {0.25, 270}, {0.5, 90}};  // times are increments
  for (auto& c : cases) {
    test::Elapse(s, c.at);
    EXPECT_TRUE(SameRotation(roller.localRotation(), Euler::ToQuat({0, 0, c.z}))) << c.z;
    EXPECT_TRUE(SameRotation(still.localRotation(), glm::quat(1, 0, 0, 0)));
  }
}

TEST_F(Motion, ShortestWayTurnsThroughTheSmallAngle) {
  Transform& ring = Make("ring");
  ring.SetLocalEulerAngles({0, 0, -30});
  s.LocalRotate(&ring, {0, 0, 90}, 1).SetEase(Ease::Linear);
  test::Elapse(s, 0.5);
  // From -30 to 90 is 120 degrees, so halfway is -30 + 60 = 30.
  EXPECT_TRUE(SameRotation(ring.localRotation(), Euler::ToQuat({0, 0, 30})));
  Transform& back = Make("back");
  back.SetLocalEulerAngles({0, 350, 0});
  s.LocalRotate(&back, {0, 10, 0}, 1).SetEase(Ease::Linear);  // 20 degrees, not 340
  test::Elapse(s, 0.5);
  EXPECT_TRUE(SameRotation(back.localRotation(), Euler::ToQuat({0, 0, 0})));
  // This brings the ring to 1.5 s, half a second past its end, so the check also shows that it
  // stays at 90.
  test::Elapse(s, 0.5);
  EXPECT_TRUE(SameRotation(ring.localRotation(), Euler::ToQuat({0, 0, 90})));
}

// The targets are world values, so they are read back with rotation() and position(). The parent's
// turn and offset make local and world values differ, and a tween writing its target as a local
// value would fail.
TEST_F(Motion, WorldRotationAndMovesUnderARotatedParent) {
  Transform& parent = Make("parent");
  parent.SetLocalEulerAngles({0, 90, 0});
  parent.SetLocalPosition({5, 0, 0});
  Transform& child = world.CreateObject("child", &parent)->transform();
  s.Rotate(&child, {0, 0, 45}, 0.5f);
  s.Move(&child, {1, 2, 3}, 0.5f);
  test::Elapse(s, 0.5);
  EXPECT_TRUE(SameRotation(child.rotation(), Euler::ToQuat({0, 0, 45})));
  glm::vec3 p = child.position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
}

TEST_F(Motion, AxisMovesLeaveTheOtherAxesFree) {
  Transform& rig = Make("rig");
  s.MoveX(&rig, 4, 1).SetEase(Ease::InBack);
  s.MoveZ(&rig, -2, 1).SetEase(Ease::InBack);
  // The 0.5 s delay plus 0.5 s duration ends together with the other two moves. All three share
  // one transform, so a tween that wrote back a whole stored position would undo the others' axes.
  s.MoveY(&rig, 1, 0.5f).SetEase(Ease::InQuad).SetDelay(0.5f);
  test::Elapse(s, 1);
  EXPECT_EQ(rig.position(), glm::vec3(4, 1, -2));
}

// The name becomes the suffix of the generated test's name, so it must be unique and hold only
// letters, digits and underscores.
struct ShakeCase {
  const char* name;
  ShakeSettings settings;
};

class Shake : public Motion, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(Shake, StaysWithinStrengthAndEndsAtTheStart) {
  const ShakeSettings& set = GetParam().settings;
  Transform& body = Make("body");
  const glm::vec3 origin(1, 2, 3);
  body.SetLocalPosition(origin);
  TweenHandle h = s.ShakePosition(&body, 1, set);
  float early = 0, late = 0, largest = 0;
  for (int frame = 1; frame <= 64; ++frame) {
    s.Advance(test::STEP, test::STEP);
    glm::vec3 off = body.localPosition() - origin;
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(std::abs(off[i]), set.strength[i] + 1e-4f) << "frame " << frame;
      // Snapping rounds the position itself, not just the offset. The snapping case has a
      // whole-number origin and strength, so rounding cannot break the bound above: an offset of
      // 2.7 becomes 3, still within 3.
      if (set.snapping) {
        EXPECT_EQ(body.localPosition()[i], std::round(body.localPosition()[i]));
      }
    }
    float len = glm::length(off);
    largest = std::max(largest, len);
    if (frame <= 16) early = std::max(early, len);
    // Frame 64 is left out because the shake has ended there and the body is back at the origin.
    // The early and late windows thus compare the first quarter with the last one.
    if (frame > 48 && frame < 64) late = std::max(late, len);
  }
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(body.localPosition(), origin);
  // Without a minimum, a shake that never moved would pass every bound check. For the 0.06
  // strength the length is about 0.104, so the peak must exceed about 0.021.
  EXPECT_GT(largest, 0.2f * glm::length(set.strength));
  if (set.fadeOut) {
    EXPECT_LT(late, early);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Shake,
    ::testing::Values(ShakeCase{"full_fade", {glm::vec3(0.06f), 30, 1, false, true, ShakeMode::Full}},
                      ShakeCase{"full_steady", {glm::vec3(0.5f), 12, 1, false, false, ShakeMode::Full}},
                      ShakeCase{"harmonic", {glm::vec3(1, 0.5f, 0.25f), 20, 30, false, true, ShakeMode::Harmonic}},
                      ShakeCase{"snapping", {glm::vec3(3), 10, 90, true, false, ShakeMode::Full}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Motion, ShakeIsDeterministicForASeed) {
  // Each call builds its own scheduler from the seed, so the random state starts afresh and
  // nothing carries over from the fixture's scheduler or an earlier call. The paths are compared
  // exactly, point by point.
  auto path = [&](uint32_t seed) {
    TweenScheduler sched(seed);
    Transform& t = Make("t");
    sched.ShakePosition(&t, 0.5f, 1.0f, 10);
    std::vector<glm::vec3> points;
    for (int i = 0; i < 32; ++i) {
      sched.Advance(test::STEP, test::STEP);
      points.push_back(t.localPosition());
    }
    return points;
  };
  EXPECT_EQ(path(7), path(7));
  EXPECT_NE(path(7), path(8));
}

TEST_F(Motion, PunchSwingsAlongItsVectorAndSettles) {
  for (float elasticity : {0.0f, 1.0f}) {
    Transform& t = Make("punched");
    t.SetLocalPosition({0, 1, 0});
    const glm::vec3 punch(0, 0.5f, 0);
    TweenHandle h = s.PunchPosition(&t, punch, 1, 6, elasticity);
    // Both extremes start at zero, the resting offset, so lowest goes negative only if the punch
    // swings to the opposite side.
    float lowest = 0, highest = 0;
    for (int frame = 0; frame < 64; ++frame) {
      s.Advance(test::STEP, test::STEP);
      glm::vec3 off = t.localPosition() - glm::vec3(0, 1, 0);
      EXPECT_FLOAT_EQ(off.x, 0);
      EXPECT_FLOAT_EQ(off.z, 0);
      EXPECT_LE(off.y, 0.5f + 1e-5f);
      lowest = std::min(lowest, off.y);
      highest = std::max(highest, off.y);
    }
    SCOPED_TRACE(elasticity);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(t.localPosition(), glm::vec3(0, 1, 0));
    EXPECT_GT(highest, 0.3f);
    if (elasticity == 0) {
      EXPECT_GE(lowest, 0.0f);  // never swings back past the start
    } else {
      // With full elasticity the swing back must pass 0.2, or 40% of the 0.5 punch.
      EXPECT_LT(lowest, -0.2f);
    }
  }
}

TEST_F(Motion, LoopingShakeRerollsEachLoop) {
  Transform& t = Make("t");
  s.ShakePosition(&t, 0.25f, 1.0f, 4, 90, false, false).SetLoops(-1);
  test::Elapse(s, 0.0625);
  glm::vec3 first = t.localPosition();
  // One whole 0.25 s loop later, the sample falls at the same phase, 0.0625 s into the second
  // loop. A loop that replayed the first one's offsets would give an equal position.
  test::Elapse(s, 0.25);
  EXPECT_NE(t.localPosition(), first);
  // A strength of 1 on each axis allows a combined length of at most the square root of 3, about
  // 1.732.
  EXPECT_LE(glm::length(t.localPosition()), std::sqrt(3.0f) + 1e-4f);
}

}  // namespace
}  // namespace wf
