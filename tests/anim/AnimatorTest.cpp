// The animator on a small rig: sampling, bool transitions, cross-fades, state jumps, controller
// swaps, rebinding to the default pose, and the enabled flag.
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "AnimTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// Arm swings about z in Idle (0 -> 90 degrees over 1 s, looping); Attack lifts it about x and
// moves the hand; any state goes Down (turned about y) over 0.5 s.
const char* RIG = R"({
  "parameters": {"Attack": false, "Down": false},
  "defaultState": "Idle",
  "clips": {
    "idle":   {"length": 1, "bones": {"Arm": [{"time": 0, "rotation": [0, 0, 0]},
                                              {"time": 1, "rotation": [0, 0, 90]}]}},
    "attack": {"length": 0.5, "bones": {"Arm": [{"time": 0, "rotation": [90, 0, 0]}],
                                        "Arm/Hand": [{"time": 0, "position": [0, 2, 0]}]}},
    "down":   {"length": 1, "bones": {"Arm": [{"time": 0, "rotation": [0, 90, 0]}]}}
  },
  "states": [
    {"name": "Idle", "clip": "idle"},
    {"name": "Attack", "clip": "attack", "loop": false},
    {"name": "Down", "clip": "down"}
  ],
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": {"Attack": true}},
    {"from": "Attack", "to": "Idle", "exitTime": 1},
    {"from": "any", "to": "Down", "conditions": {"Down": true}, "duration": 0.5}
  ]
})";

// A second controller: one still pose, a parameter that defaults to true.
const char* OTHER = R"({
  "parameters": {"Ready": true},
  "states": [{"name": "Pose", "clip": "pose"}],
  "clips": {"pose": {"bones": {"Arm": [{"time": 0, "rotation": [0, 0, -45]}]}}}
})";

AssetRef<AnimatorController> Load(const char* name, const char* json) {
  auto loaded = test::LoadControllerText(name, json);
  EXPECT_TRUE(loaded.errors.empty()) << (loaded.errors.empty() ? "" : loaded.errors.front());
  return AssetRef<AnimatorController>(loaded.controller, name);
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig = world.CreateObject("Rig");
    arm = &world.CreateObject("Arm", &rig->transform())->transform();
    hand = &world.CreateObject("Hand", arm)->transform();
    hand->SetLocalPosition({0, 1, 0});
    animator = rig->AddComponent<Animator>();
    animator->SetController(rigController);
  }
  glm::quat Rot(glm::vec3 euler) const { return Euler::ToQuat(euler); }
  float ArmOff(glm::vec3 euler) const { return AngleBetween(arm->localRotation(), Rot(euler)); }

  static inline AssetRef<AnimatorController> rigController, otherController;
  static void SetUpTestSuite() {
    rigController = Load("rig", RIG);
    otherController = Load("other", OTHER);
  }

  World world;
  GameObject* rig = nullptr;
  Transform* arm = nullptr;
  Transform* hand = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, SamplesTheDefaultStateBetweenKeysAndLoops) {
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  animator->Update(0.5f);
  EXPECT_NEAR(ArmOff({0, 0, 45}), 0, 0.01);
  animator->Update(0.75f);  // 1.25 s wraps to 0.25 s
  EXPECT_NEAR(ArmOff({0, 0, 22.5f}), 0, 0.01);
  // The hand is animated by another state only: it keeps its bind pose here.
  EXPECT_EQ(hand->localPosition(), glm::vec3(0, 1, 0));
}

TEST_F(AnimatorTest, BoolParameterTakesTransitionAndExitTimeReturns) {
  animator->Update(0.1f);
  animator->SetBool("Attack", true);
  EXPECT_TRUE(animator->GetBool("Attack"));
  animator->Update(0.1f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
  EXPECT_TRUE(animator->IsInState("Base Layer.Attack"));
  EXPECT_NEAR(ArmOff({90, 0, 0}), 0, 0.01);
  EXPECT_NEAR(glm::distance(hand->localPosition(), glm::vec3(0, 2, 0)), 0, 1e-5);

  // The attack clip is not looping: after one pass the exit-time transition goes back.
  animator->SetBool("Attack", false);
  animator->Update(0.3f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
  animator->Update(0.3f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_NEAR(glm::distance(hand->localPosition(), glm::vec3(0, 1, 0)), 0, 1e-5);
}

TEST_F(AnimatorTest, CrossFadeBlendsOverItsDurationAndAnyStateDoesNotReenter) {
  animator->SetBool("Down", true);
  animator->Update(0);  // the idle pose at 0 s is the identity
  EXPECT_EQ(animator->GetCurrentStateName(), "Down");
  EXPECT_TRUE(animator->IsInTransition());
  animator->Update(0.25f);
  // Halfway: between idle at 0.25 s (22.5 about z) and the down pose.
  glm::quat idle = Rot({0, 0, 22.5f}), down = Rot({0, 90, 0});
  float gap = AngleBetween(idle, down);
  EXPECT_NEAR(AngleBetween(arm->localRotation(), idle), gap / 2, 0.05);
  EXPECT_NEAR(AngleBetween(arm->localRotation(), down), gap / 2, 0.05);
  animator->Update(0.3f);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(ArmOff({0, 90, 0}), 0, 0.01);

  // Down stays true: the state keeps running instead of starting over every frame.
  float before = animator->normalizedTime();
  animator->Update(0.1f);
  EXPECT_GT(animator->normalizedTime(), before);
  EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, UnknownParametersAreIgnored) {
  animator->SetBool("Jump", true);
  EXPECT_FALSE(animator->GetBool("Jump"));
  animator->Update(0.1f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, SwappedControllerStartsFromItsDefaults) {
  animator->SetBool("Attack", true);
  animator->Update(0.1f);
  ASSERT_EQ(animator->GetCurrentStateName(), "Attack");

  animator->SetController(otherController);
  EXPECT_EQ(animator->controller().name(), "other");
  animator->Update(0.1f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Pose");
  EXPECT_TRUE(animator->GetBool("Ready"));
  EXPECT_FALSE(animator->GetBool("Attack"));
  EXPECT_NEAR(ArmOff({0, 0, -45}), 0, 0.01);

  // Back again: the old controller's parameters and state are not remembered.
  animator->SetController(rigController);
  animator->Update(0.1f);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("Attack"));
  EXPECT_NEAR(ArmOff({0, 0, 9}), 0, 0.01);
}

TEST_F(AnimatorTest, PlayJumpsToAStateByFullOrShortName) {
  animator->SetBool("Down", true);
  animator->Update(0.1f);
  ASSERT_TRUE(animator->IsInTransition());
  animator->Play("Base Layer.Idle");
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0);

  animator->Play("Base Layer.Fly");
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  animator->Play("Attack");
  EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
}

TEST_F(AnimatorTest, RebindAndZeroUpdateShowTheDefaultPose) {
  animator->SetBool("Attack", true);
  animator->Update(0.1f);
  ASSERT_EQ(animator->GetCurrentStateName(), "Attack");
  hand->SetLocalPosition({5, 5, 5});

  animator->Rebind();
  animator->Update(0);
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("Attack"));
  EXPECT_NEAR(ArmOff({0, 0, 0}), 0, 0.01);
  // The hand goes back to the pose it had when it was first bound.
  EXPECT_NEAR(glm::distance(hand->localPosition(), glm::vec3(0, 1, 0)), 0, 1e-5);
}

TEST_F(AnimatorTest, DrivesBonesEveryFrameOnlyWhileEnabled) {
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(ArmOff({0, 0, 45}), 0, 0.5);

  // A ragdoll: the animator lets go and whatever moves the bone keeps it.
  animator->SetEnabled(false);
  arm->SetLocalEulerAngles({0, 0, 170});
  for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_NEAR(ArmOff({0, 0, 170}), 0, 0.01);

  animator->SetEnabled(true);
  world.Frame(1.0f / 60.0f);
  EXPECT_GT(ArmOff({0, 0, 170}), 10);
}

TEST_F(AnimatorTest, MissingBoneIsReportedAndTheRestStillMoves) {
  // The hand's bone path no longer resolves; the arm must still animate.
  hand->gameObject().SetName("Claw");
  int warnings = Log::WarningCount();
  animator->Rebind();
  EXPECT_GT(Log::WarningCount(), warnings);
  animator->SetBool("Attack", true);
  animator->Update(0.1f);
  EXPECT_NEAR(ArmOff({90, 0, 0}), 0, 0.01);
  EXPECT_EQ(hand->localPosition(), glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace wf
