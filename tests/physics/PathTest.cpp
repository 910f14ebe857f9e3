// Way-point paths and path carts: length of known shapes, the distance table going stale and
// being rebuilt, evaluation in the path object's space, and a cart's position over time.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/paths/PathCart.h"
#include "platform/paths/WaypointPath.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

class PathTest : public ::testing::Test {
 protected:
  World world;
  WaypointPath* MakePath(std::vector<Waypoint> points, bool looped = false) {
    GameObject* o = world.CreateObject("Path");
    auto* p = o->AddComponent<WaypointPath>();
    p->SetWaypoints(std::move(points));
    p->SetLooped(looped);
    return p;
  }
};

TEST_F(PathTest, StraightRunsMeasureTheirPolylineLength) {
  // Collinear, unevenly spaced: the curve stays on the line and is exactly as long.
  WaypointPath* p = MakePath({{{0, 0, 0}}, {{0, 0, 1}}, {{0, 0, 4}}, {{0, 0, 10}}});
  EXPECT_NEAR(p->length(), 10.0f, 1e-3f);
  for (float d : {0.0f, 0.5f, 2.5f, 7.0f, 10.0f}) {
    const glm::vec3 at = p->EvaluatePosition(d);
    EXPECT_NEAR(at.z, d, 2e-3f) << d;
    EXPECT_NEAR(at.x, 0.0f, 1e-5f);
  }
  EXPECT_NEAR(p->EvaluatePosition(-3).z, 0.0f, 1e-5f);  // clamped to the ends
  EXPECT_NEAR(p->EvaluatePosition(99).z, 10.0f, 1e-4f);
}

TEST_F(PathTest, LoopThroughACircleIsAboutItsCircumference) {
  std::vector<Waypoint> pts;
  for (int i = 0; i < 16; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 16.0f;
    pts.push_back({{5 * std::cos(a), 0, 5 * std::sin(a)}});
  }
  WaypointPath* p = MakePath(pts, true);
  EXPECT_NEAR(p->length(), 2 * 3.14159265f * 5, 0.05f);
  EXPECT_NEAR(glm::distance(p->EvaluatePosition(p->length()), p->EvaluatePosition(0)), 0.0f, 1e-3f);
}

TEST_F(PathTest, ChangedPointsRebuildTheTableAndStaleMarksForceIt) {
  WaypointPath* p = MakePath({{{0, 0, 0}}, {{0, 0, 10}}});
  EXPECT_NEAR(p->length(), 10.0f, 1e-4f);
  p->SetWaypoint(1, {{0, 0, 20}});
  EXPECT_NEAR(p->length(), 20.0f, 1e-4f);
  p->SetWaypoints({{{0, 0, 0}}, {{0, 0, 5}}});
  EXPECT_NEAR(p->length(), 5.0f, 1e-4f);
  p->InvalidateDistanceCache();
  EXPECT_NEAR(p->length(), 5.0f, 1e-4f);
  // The table is in world units: scaling the path's object lengthens it.
  p->transform().SetLocalScale({2, 2, 2});
  EXPECT_NEAR(p->length(), 10.0f, 1e-4f);
}

TEST_F(PathTest, PointsAreInThePathObjectsSpaceAndRollTurnsTheUpAxis) {
  WaypointPath* p = MakePath({{{0, 0, 0}, 0}, {{0, 0, 10}, 90}});
  p->transform().SetPosition({100, 0, 0});
  p->transform().SetEulerAngles({0, 90, 0});  // local +z now runs along world +x
  const glm::vec3 mid = p->EvaluatePosition(5);
  EXPECT_NEAR(mid.x, 105.0f, 1e-3f);
  EXPECT_NEAR(mid.z, 0.0f, 1e-3f);
  const glm::quat start = p->EvaluateOrientation(0);
  EXPECT_NEAR((start * glm::vec3(0, 0, 1)).x, 1.0f, 1e-3f);  // facing along the path
  EXPECT_NEAR((start * glm::vec3(0, 1, 0)).y, 1.0f, 1e-3f);
  const glm::quat end = p->EvaluateOrientation(10);
  EXPECT_NEAR(std::abs((end * glm::vec3(0, 1, 0)).y), 0.0f, 1e-3f);  // rolled a quarter turn
}

TEST_F(PathTest, CartTravelsSpeedTimesTimeAndStopsAtTheEnd) {
  WaypointPath* p = MakePath({{{0, 0, 0}}, {{0, 0, 10}}, {{10, 0, 10}}});
  GameObject* rig = world.CreateObject("Rig");
  auto* cart = rig->AddComponent<PathCart>();
  cart->SetPath(p);
  cart->SetSpeed(3);
  world.Frame(1.0f / 60.0f);  // the cart starts here; it moves from the next frame
  const float start = cart->position();
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // 2 s
  EXPECT_NEAR(cart->position() - start, 6.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(rig->transform().position(), p->EvaluatePosition(cart->position())), 0.0f, 1e-5f);
  EXPECT_GT(rig->transform().forward().z, 0.9f);
  cart->SetSpeed(100);
  for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(cart->position(), p->length(), 1e-4f);
  cart->SetEnabled(false);
  cart->SetPosition(1);
  const glm::vec3 held = rig->transform().position();
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_EQ(rig->transform().position(), held);  // disabled: it stays
}

}  // namespace
}  // namespace wf
