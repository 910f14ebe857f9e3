// Knocked-down enemies getting up on the real human template: the ramp and its stand-up event in
// both modes, the stored switch, how ground hits move the base, and the pull itself (the body
// rises gradually from the floor to its standing height).
#include "EnemyTestSupport.h"

#include "bodies/HumanPartsFollow.h"
#include "platform/physics/Rigidbody.h"

namespace wf::test {
namespace {

class Recovery : public EnemyWorld {
 protected:
  Human* KnockedDown() {
    Human* h = Spawn({0, 0, 3});
    if (!h) return nullptr;
    Frames(2);
    h->DesableAnimation();
    return h;
  }
};

TEST_F(Recovery, TheStandUpEventComesWhenTheRampPassesTheLine) {
  struct Case {
    GameMode mode;
    float firstRamp, startDelay;
    int standStep;  // physics steps after the reset
  } cases[] = {{GameMode::main, 0.0f, 0.1f, 137}, {GameMode::endlessBattle, 0.4f, 0.0f, 11}};
  store.SetInt("is_Recovery", 1);
  float x = -2;
  for (const Case& c : cases) {
    GameDataManager::SetGameMode(c.mode);
    Human* h = Spawn({x += 3, 0, 3});
    ASSERT_NE(h, nullptr);
    HumanPartsFollow* follow = h->GetPartsFollow();
    ASSERT_NE(follow, nullptr);
    follow->SetIsFollow(true);
    follow->SetIsFollow(false);  // the switch-off resets the ramp for the mode
    EXPECT_FLOAT_EQ(follow->FollowTime(), c.firstRamp);
    EXPECT_FLOAT_EQ(follow->FollowStartTime(), c.startDelay);
    int stands = 0, standStep = -1, steps = 0;
    h->AddOnStand(nullptr, [&] {
      ++stands;
      standStep = steps;
    });
    follow->SetIsFollow(true);
    h->DesableAnimation();
    for (steps = 1; steps <= 200; ++steps) Step();
    EXPECT_EQ(stands, 1) << "once per crossing, even clamped at 1 afterwards";
    EXPECT_EQ(standStep, c.standStep);
    EXPECT_TRUE(h->IsEnableAnimation()) << "standing, the animation takes over";
    EXPECT_FALSE(h->IsFollow());
  }
}

TEST_F(Recovery, WithRecoveryOffAKnockedDownEnemyNeverGetsUp) {
  store.SetInt("is_Recovery", 0);
  Human* h = KnockedDown();
  ASSERT_NE(h, nullptr);
  Seconds(6);
  EXPECT_FALSE(h->IsFollow());
  EXPECT_LT(WaistHeight(*h), 0.5f) << "still lying on the floor";
}

// A person getting up: off the floor gradually over a couple of seconds, then standing at about
// the ghost's waist height, and the enemy counts as grounded again.
TEST_F(Recovery, AKnockedDownEnemyIsPulledBackUpGradually) {
  store.SetInt("is_Recovery", 1);
  Human* h = KnockedDown();
  ASSERT_NE(h, nullptr);
  bool stood = false;
  h->AddOnStand(nullptr, [&] { stood = true; });
  Seconds(1.0f);
  ASSERT_TRUE(h->IsFollow()) << "the waist found the floor below it";
  const float lying = WaistHeight(*h);
  EXPECT_LT(lying, 0.5f);
  Seconds(1.0f);
  const float halfway = WaistHeight(*h);
  Seconds(3.0f);
  const float standing = WaistHeight(*h);
  EXPECT_TRUE(stood);
  EXPECT_FALSE(h->IsDead()) << "getting up never slams a part into the floor";
  EXPECT_GT(halfway, lying + 0.05f) << "rising";
  EXPECT_LT(halfway, 0.85f) << "no snap into place";
  EXPECT_NEAR(standing, 0.95f, 0.15f) << "at the ghost's waist height";
  EXPECT_TRUE(h->IsEnableAnimation());
  EXPECT_TRUE(h->IsGround());
}

TEST_F(Recovery, EarlyGroundHitsMoveTheWholeBaseLaterOnesOnlyItsHeight) {
  store.SetInt("is_Recovery", 1);
  // A bare follower: no enemy, so nothing else reports ground hits meanwhile.
  auto* follow = world->CreateObject("follower")->AddComponent<HumanPartsFollow>();
  follow->SetIsFollow(true);
  follow->SetIsFollow(false);
  follow->SetIsFollow(true);
  for (int i = 0; i < 10; ++i) Step();  // 0.2 s
  follow->SetFollowBasePos({1, 0.2f, 2}, false);
  EXPECT_EQ(follow->BasePos(), glm::vec3(1, 0.2f, 2));
  EXPECT_FALSE(follow->IsFollowBaseLock());
  for (int i = 0; i < 6; ++i) Step();  // past 0.3 s
  follow->SetFollowBasePos({5, 0.4f, 6}, false);
  EXPECT_EQ(follow->BasePos(), glm::vec3(1, 0.4f, 2)) << "only the height";
  EXPECT_TRUE(follow->IsFollowBaseLock());
  follow->SetFollowBasePos({5, 0.4f, 6}, true);
  EXPECT_EQ(follow->BasePos(), glm::vec3(5, 0.4f, 6)) << "an explicit move always moves it";
}

}  // namespace
}  // namespace wf::test
