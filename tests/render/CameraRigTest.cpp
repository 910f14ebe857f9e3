// Camera rig: aims at its look target smoothly and takes impulse shakes that die out.
#include <gtest/gtest.h>

#include "platform/render/CameraImpulseSource.h"
#include "platform/render/CameraRig.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

float AngleToTarget(const Transform& t, const glm::vec3& target) {
  return glm::degrees(
      std::acos(std::clamp(glm::dot(t.forward(), glm::normalize(target - t.position())), -1.0f, 1.0f)));
}

class CameraRigTest : public ::testing::Test {
 protected:
  World world;
  CameraRig* rig = nullptr;
  Transform* target = nullptr;
  void SetUp() override {
    GameObject* holder = world.CreateObject("Player");
    GameObject* cam = world.CreateObject("Main Camera", &holder->transform());
    cam->transform().SetLocalPosition({0, 2, -5});
    target = &world.CreateObject("Look")->transform();
    target->SetPosition({0, 1, 0});
    rig = cam->AddComponent<CameraRig>();
    rig->SetLookAtTransform(target);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
  }
};

TEST_F(CameraRigTest, AimsAtTheTargetAndFollowsItSmoothly) {
  Frames(1);
  EXPECT_LT(AngleToTarget(rig->transform(), target->position()), 0.01f) << "starts aimed";
  target->SetPosition({6, 1, 0});
  Frames(1);
  float after1 = AngleToTarget(rig->transform(), target->position());
  EXPECT_GT(after1, 1.0f) << "turns gradually, not at once";
  Frames(120);
  EXPECT_LT(AngleToTarget(rig->transform(), target->position()), 0.05f);

  // Re-parenting the target is fine; a destroyed target leaves the aim where it was.
  glm::quat before = rig->transform().rotation();
  world.Destroy(&target->gameObject());
  Frames(3);
  EXPECT_NEAR(glm::dot(before, rig->transform().rotation()), 1.0f, 1e-5f);
}

TEST_F(CameraRigTest, ImpulseShakesThenSettlesWhereItWas) {
  Frames(1);
  glm::vec3 rest = rig->transform().localPosition();
  GameObject* src = world.CreateObject("impulse");
  src->AddComponent<CameraImpulseSource>()->GenerateImpulse({0.6f, 0.6f, 0});
  Frames(3);
  float moved = glm::distance(rig->transform().localPosition(), rest);
  EXPECT_GT(moved, 0.01f);
  EXPECT_GT(rig->shakeOffset().x, 0.0f) << "pushed the way of the impulse";
  // Meanwhile the holder moves: the rig keeps only its own offset on top.
  rig->transform().parent()->SetPosition({0, 0, 3});
  Frames(240);
  EXPECT_LT(glm::length(rig->shakeOffset()), 1e-3f);
  EXPECT_LT(glm::distance(rig->transform().localPosition(), rest), 1e-3f);
}

}  // namespace
}  // namespace wf
