// Transform maths: Euler conventions, parenting with and without keeping the world pose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/scene/World.h"

namespace wf {
namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAppliesRollThenPitchThenYawAndReadsIn0To360) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},   // positive yaw turns forward toward +x
      {{90, 0, 0}, {0, -1, 0}},  // positive pitch looks down
      {{0, 0, 90}, {0, 0, 1}},   // roll keeps forward
      {{-30, 0, 0}, {0, 0.5f, 0.866f}},
  };
  World w;
  Transform& t = w.CreateObject("t")->transform();
  for (auto& c : cases) {
    t.SetEulerAngles(c.euler);
    ExpectNear(t.forward(), c.forward);
    glm::vec3 back = t.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectNear(Euler::ToQuat(back) * glm::vec3(0, 0, 1), c.forward);
  }
  t.SetEulerAngles({-30, 0, 0});
  EXPECT_NEAR(t.eulerAngles().x, 330.0f, 1e-3f);
  // Roll is applied first, yaw last.
  t.SetEulerAngles({0, 90, 90});
  ExpectNear(t.up(), Euler::ToQuat({0, 90, 0}) * (Euler::ToQuat({0, 0, 90}) * glm::vec3(0, 1, 0)));
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
  World w;
  Transform& p = w.CreateObject("p")->transform();
  Transform& c = w.CreateObject("c")->transform();
  p.SetPosition({10, 0, 0});
  p.SetEulerAngles({0, 90, 0});
  c.SetPosition({1, 2, 3});
  c.SetParent(&p, true);
  ExpectNear(c.position(), {1, 2, 3});
  EXPECT_EQ(c.parent(), &p);
  EXPECT_TRUE(c.IsChildOf(p));
  c.SetParent(nullptr, false);
  ExpectNear(c.position(), c.localPosition());
  c.SetLocalPosition({0, 0, 1});
  c.SetParent(&p, false);
  ExpectNear(c.position(), {11, 0, 0});  // local +z under a parent turned 90° is world +x
}

TEST(Transform, FindsDescendantsByPathAndLooksAt) {
  World w;
  GameObject* a = w.CreateObject("a");
  GameObject* b = w.CreateObject("b", &a->transform());
  GameObject* c = w.CreateObject("c", &b->transform());
  EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
  EXPECT_EQ(a->transform().Find("b/x"), nullptr);
  EXPECT_EQ(w.Find("a/b/c"), c);
  a->transform().LookAt({0, 0, -5});
  ExpectNear(a->transform().forward(), {0, 0, -1});
}

TEST(Transform, WritingTheSamePoseIsNoMove) {
  World w;
  Transform& p = w.CreateObject("p")->transform();
  Transform& c = w.CreateObject("c", &p)->transform();
  p.SetPosition({1, 2, 3});
  p.SetEulerAngles({0, 30, 0});
  c.SetLocalPosition({0.3f, 0.1f, 0.7f});
  const uint64_t before = c.PoseVersion();
  // What a follower does every frame: put a transform where it already is.
  c.SetPosition(c.position());
  c.SetRotation(c.rotation());
  c.SetLocalPosition(c.localPosition());
  c.SetLocalScale(c.localScale());
  p.SetPosition(p.position());
  EXPECT_EQ(c.PoseVersion(), before) << "physics would teleport and wake the bodies below";
  c.SetLocalPosition({0.3f, 0.1f, 0.8f});
  EXPECT_NE(c.PoseVersion(), before);
}

// Setting both at once must store exactly what setting the position, then the rotation, stores
// (bit for bit: physics writes every body this way), and count as a move exactly when they do.
TEST(Transform, PositionAndRotationTogetherMatchTheTwoSettersBitForBit) {
  struct Case {
    const char* name;
    glm::vec3 position;  // world, for the child; nan: where it is now
    glm::vec3 euler;     // world degrees; nan: as it is now
    bool underParent;
  };
  const float keep = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"neither changes", {keep, 0, 0}, {keep, 0, 0}, true},
      {"only the position", {4.1f, -0.3f, 2.2f}, {keep, 0, 0}, true},
      {"only the rotation", {keep, 0, 0}, {15, 200, -40}, true},
      {"both", {-1.7f, 3.3f, 0.05f}, {80, 10, 33}, true},
      {"both, at the top", {-1.7f, 3.3f, 0.05f}, {80, 10, 33}, false},
  };
  for (const Case& c : cases) {
    World w;
    Transform* leaves[2];
    for (Transform*& leaf : leaves) {
      Transform& p = w.CreateObject("p")->transform();
      p.SetPosition({1, 2, 3});
      p.SetEulerAngles({10, 30, 5});
      p.SetLocalScale({1.5f, 0.75f, 2});
      leaf = &w.CreateObject("c", c.underParent ? &p : nullptr)->transform();
      leaf->SetLocalPosition({0.3f, 0.1f, 0.7f});
      leaf->SetLocalEulerAngles({5, 6, 7});
      w.CreateObject("below", leaf);
    }
    Transform& apart = *leaves[0];
    Transform& together = *leaves[1];
    const glm::vec3 pos = std::isnan(c.position.x) ? apart.position() : c.position;
    const glm::quat rot = std::isnan(c.euler.x) ? apart.rotation() : Euler::ToQuat(c.euler);
    const uint64_t apartBefore = apart.PoseVersion(), togetherBefore = together.PoseVersion();
    apart.SetPosition(pos);
    apart.SetRotation(rot);
    together.SetPositionAndRotation(pos, rot);
    const glm::vec3 lp[2] = {apart.localPosition(), together.localPosition()};
    const glm::quat lr[2] = {apart.localRotation(), together.localRotation()};
    EXPECT_EQ(std::memcmp(&lp[0], &lp[1], sizeof(glm::vec3)), 0) << c.name;
    EXPECT_EQ(std::memcmp(&lr[0], &lr[1], sizeof(glm::quat)), 0) << c.name;
    EXPECT_EQ(apart.PoseVersion() != apartBefore, together.PoseVersion() != togetherBefore) << c.name;
    const glm::mat4 child[2] = {apart.GetChild(0)->localToWorldMatrix(),
                                together.GetChild(0)->localToWorldMatrix()};
    EXPECT_EQ(std::memcmp(&child[0], &child[1], sizeof(glm::mat4)), 0) << c.name << ": the child follows";
  }
}

}  // namespace
}  // namespace wf
