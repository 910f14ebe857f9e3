// Transform maths: Euler conventions, parenting with and without keeping the world pose.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace wf
