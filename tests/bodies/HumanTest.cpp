// Human: damage and invincibility, death reported once, toughness, head-turn clamping, resting
// contacts, flinch timing, mass redistribution while held.
#include <gtest/gtest.h>

#include "BodiesTestSupport.h"
#include "platform/input/PointerInput.h"

namespace wf {
namespace {

// Exercises Human directly on enemies from MakeEnemy, which have three parts: waist, head and left
// forearm. The fixture counts deaths through the shared GameDataManager notification, so the count
// covers every enemy a test creates. Timed rules are driven either by hand-called FixedUpdate
// steps or by world frames of chosen length, which lets a test stop just before and just after a
// limit. The later tests follow a catch from the part to its enemy and back, through masses,
// release requests and listeners.
class HumanTest : public test::BodiesWorld {
 protected:
  void SetUp() override {
    BodiesWorld::SetUp();
    GameDataManager::AddOnHumanDie(nullptr, [this](Human&) { ++deaths; });
  }
  int deaths = 0;
};

TEST_F(HumanTest, InTheMainModeOneDamageKillsWhateverTheHp) {
  Enemy e = MakeEnemy(0, 0);
  e.human->InitMaxHp(10);
  int damageCalls = 0;
  e.human->AddOnDamage(nullptr, [&](float d) {
    EXPECT_EQ(d, 1.0f);
    ++damageCalls;
  });
  // The amount 5 is not used as such: the listener gets 1, HP drops from 10 to 9, and the enemy
  // still dies because this mode ignores the remaining HP.
  e.human->OnDamage(5);
  EXPECT_TRUE(e.human->IsDead());
  EXPECT_EQ(e.human->HP(), 9) << "the hook always takes one point";
  EXPECT_EQ(damageCalls, 1);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(e.root->layer(), Layers::NameToLayer("Ignore Raycast"));
  // The root changes layer at once, but the parts are checked only after a frame has run.
  Frames(1);
  for (auto* part : e.parts) EXPECT_EQ(part->gameObject().layer(), Layers::NameToLayer("Ignore Raycast"));
}

TEST_F(HumanTest, InvincibilityLastsThirtyPhysicsSteps) {
  GameDataManager::SetGameMode(GameMode::endlessBattle);
  Enemy e = MakeEnemy(0, 0);
  e.human->InitMaxHp(3);
  int damageCalls = 0;
  e.human->AddOnDamage(nullptr, [&](float) { ++damageCalls; });
  e.human->OnDamage(1);
  EXPECT_EQ(e.human->HP(), 2);
  EXPECT_FALSE(e.human->IsDead());
  // FixedUpdate is called directly so that the step count is exact: after 29 steps a hit is still
  // ignored, and the 30th step ends the invincibility.
  for (int i = 0; i < 29; ++i) e.human->FixedUpdate();
  e.human->OnDamage(1);
  EXPECT_EQ(e.human->HP(), 2) << "29 steps later: still invincible";
  EXPECT_EQ(damageCalls, 1);
  e.human->FixedUpdate();
  e.human->OnDamage(1);
  EXPECT_EQ(e.human->HP(), 1);
  for (int i = 0; i < 30; ++i) e.human->FixedUpdate();
  e.human->OnDamage(1);
  EXPECT_TRUE(e.human->IsDead());
  for (int i = 0; i < 30; ++i) e.human->FixedUpdate();
  e.human->OnDamage(1);
  EXPECT_EQ(e.human->HP(), 0) << "a dead enemy takes no more damage";
  // Five hits were sent: HP went 3, 2, 1, 0 over three of them, and the ones during invincibility
  // and after death did not reach the listener.
  EXPECT_EQ(damageCalls, 3);
  EXPECT_EQ(deaths, 1);
}

TEST_F(HumanTest, BreakingTwiceReportsTheDeathOnce) {
  Enemy e = MakeEnemy(0, 0);
  e.human->OnBreak();
  // Undoes the layer from the first break, so the check below can only pass if the second call
  // sets it again.
  e.root->SetLayer(0);
  e.human->OnBreak();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(e.root->layer(), Layers::NameToLayer("Ignore Raycast")) << "the layer is applied again";
}

TEST_F(HumanTest, ToughnessFallsInTheAirButNeverBelowAThousandth) {
  Enemy e = MakeEnemy(0, 0);
  e.human->SetToughness(1.0f);
  Frames(1);
  const float before = e.human->FallTime();
  world->Frame(0.25f);
  world->Frame(0.25f);
  EXPECT_NEAR(e.human->FallTime() - before, 0.5f, 1e-4f);
  EXPECT_NEAR(e.human->GetToughness(), 1.0f - 0.3f * e.human->FallTime(), 1e-5f);
  // Toughness is 1 - 0.3 * fall time and would reach zero after about 3.33 s. These frames add 6
  // s, so the lower limit must hold.
  for (int i = 0; i < 20; ++i) world->Frame(0.3f);
  EXPECT_FLOAT_EQ(e.human->GetToughness(), 0.001f);
  e.human->OnCatch();
  Frames(1);
  EXPECT_FLOAT_EQ(e.human->FallTime(), 0.0f) << "held: not falling";
  EXPECT_FALSE(e.human->IsGround());
}

TEST(HumanLook, GoalsAreClampedToTheHeadTurnEllipse) {
  struct Case {
    // The limits seen here are 45 up (negative pitch), 100 down and 65 to either side. Goals
    // outside are scaled back along their direction: 80 / 100 and 52 / 65 are both 0.8, with
    // length sqrt(1.28) = 1.1313708, so both angles are divided by that. Pitches above 180 first
    // have 360 subtracted, which turns 300 into -60.
    float pitch, yaw, expectPitch, expectYaw;
  } cases[] = {
      {0, 90, 0, 65},
      {-60, 0, -45, 0},
      {300, 0, -45, 0},  // 300 degrees is 60 up
      {80, 52, 80 / 1.1313708f, 52 / 1.1313708f},
      {30, 20, 30, 20},  // inside: unchanged
      {180, 0, 100, 0},  // 180 is kept as 180 (looking down), then clamped
  };
  for (auto& c : cases) {
    glm::vec2 r = Human::ClampLookAngles(c.pitch, c.yaw);
    EXPECT_NEAR(r.x, c.expectPitch, 1e-3f) << c.pitch << "," << c.yaw;
    EXPECT_NEAR(r.y, c.expectYaw, 1e-3f) << c.pitch << "," << c.yaw;
  }
}

TEST_F(HumanTest, RestingContactsAreRememberedForFifteenHundredths) {
  Enemy e = MakeEnemy(0, 0);
  GameObject* crate = world->CreateObject("crate");
  Frames(1);
  e.human->SetStayObjectDic(*crate);
  world->Frame(0.1f);
  EXPECT_TRUE(e.human->IsStayObject(*crate));
  e.human->SetStayObjectDic(*crate);  // a later resting contact restarts the timer
  // This is 0.2 s after the first contact but only 0.1 s after the second, so it holds only
  // because the timer was restarted. The next 0.06 s makes 0.16 and passes the limit.
  world->Frame(0.1f);
  EXPECT_TRUE(e.human->IsStayObject(*crate));
  world->Frame(0.06f);
  EXPECT_FALSE(e.human->IsStayObject(*crate));
}

TEST_F(HumanTest, FlinchBlocksActionChangesForOneAndAHalfSeconds) {
  Enemy e = MakeEnemy(0, 0);
  int flinches = 0, ends = 0, waited = 0;
  e.human->AddCallbackOnFlinch(nullptr, [&] { ++flinches; });
  e.human->AddCallbackOnFlinchEnd(nullptr, [&] { ++ends; });
  Frames(1);
  e.human->Flinch();
  EXPECT_EQ(flinches, 1);
  EXPECT_FALSE(e.human->IsCanChaneAction());
  e.human->AddActionChangeWaitCallBack(nullptr, [&] { ++waited; });
  // These frames make 1.4 s; the following 0.11 s brings it to 1.51, just past the end of the
  // flinch.
  for (int i = 0; i < 14; ++i) world->Frame(0.1f);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(waited, 0);
  world->Frame(0.11f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(e.human->IsCanChaneAction());
  world->Frame(0.1f);
  EXPECT_EQ(waited, 1) << "the wait list runs in the next frame";
  world->Frame(0.1f);
  EXPECT_EQ(waited, 1) << "and is emptied";
}

TEST_F(HumanTest, ADeathWhileTheFingerIsDownIsADefeatEvent) {
  auto& pointer = world->AddSystem<PointerInput>();
  GameDataManager::SetIsDefeat(false);
  Enemy lifted = MakeEnemy(0, 0);
  lifted.human->OnBreak();
  EXPECT_FALSE(GameDataManager::IsDefeat()) << "finger up";
  Enemy pressed = MakeEnemy(1, 3);
  pointer.Feed({PointerAction::Down, 10, 10});
  // The fed event counts as a held finger only after a frame has run.
  Frames(1);
  ASSERT_TRUE(pointer.held());
  pressed.human->OnBreak();
  EXPECT_TRUE(GameDataManager::IsDefeat());
}

TEST_F(HumanTest, HeldPartIsHeavyAndTheRestLightUntilRelease) {
  Enemy e = MakeEnemy(0, 0);
  HumanChild* held = e.parts[1];
  held->OnCatch();
  EXPECT_TRUE(e.human->IsCatch()) << "catching a part holds the enemy";
  EXPECT_FLOAT_EQ(held->GetRigidbody()->mass(), HumanChild::HELD_PART_MASS);
  EXPECT_FLOAT_EQ(e.parts[0]->GetRigidbody()->mass(), HumanChild::NO_ALTERNATE_MASS);
  held->OnRelease();
  EXPECT_FALSE(e.human->IsCatch());
  EXPECT_FLOAT_EQ(held->GetRigidbody()->mass(), held->GetStartMass());
  EXPECT_FLOAT_EQ(e.parts[0]->GetRigidbody()->mass(), e.parts[0]->GetStartMass());
}

TEST_F(HumanTest, CatchingAPartHoldsTheEnemyWithTheSameReleaseRequest) {
  Enemy e = MakeEnemy(0, 0);
  HumanChild* held = e.parts[2];
  int requests = 0, flinchEnds = 0, catches = 0;
  e.human->AddCallbackOnFlinchEnd(nullptr, [&] { ++flinchEnds; });
  e.human->AddCallbackOnCatch(nullptr, [&] { ++catches; });
  e.human->SetIsFloorDead(false);
  // Set before the catch, since the catch is what lets the enemy use the part's request.
  held->SetOnDoReleaseCallback([&] { ++requests; });
  const glm::vec3 before = e.parts[0]->GetRigidbody()->velocity();
  held->OnCatch();
  EXPECT_EQ(catches, 1);
  EXPECT_TRUE(e.human->IsFloorDead()) << "once caught, the floor kills";
  EXPECT_TRUE(e.human->IsFallable());
  EXPECT_NEAR(e.parts[0]->GetRigidbody()->velocity().y - before.y, 1.0f, 1e-4f) << "parts get a lift";
  e.human->DisableReady();
  EXPECT_EQ(requests, 1) << "the enemy asks the web to let go through the part's request";
  held->OnRelease();
  EXPECT_EQ(requests, 3) << "the part's release and the enemy's release both ask";
  EXPECT_EQ(flinchEnds, 0) << "a catch drops the flinch-end listeners";
  e.human->Flinch();
  // Two seconds is longer than the 1.5 s flinch, so a listener that had survived the catch would
  // have been called by now.
  for (int i = 0; i < 20; ++i) world->Frame(0.1f);
  EXPECT_EQ(flinchEnds, 0);
}

TEST_F(HumanTest, RagdollTakesOverTheAnimatedVelocity) {
  Enemy e = MakeEnemy(0, 0);
  Rigidbody* root = e.human->GetRigidbody();
  root->SetIsKinematic(false);
  root->SetUseGravity(false);
  root->SetVelocity({3, 0, 0});
  for (auto* p : e.parts) p->GetRigidbody()->SetVelocity({1, 0, 0});
  e.human->DesableAnimation();
  EXPECT_EQ(e.parts[0]->GetRigidbody()->velocity(), glm::vec3(3, 0, 0)) << "waist";
  EXPECT_EQ(e.parts[1]->GetRigidbody()->velocity(), glm::vec3(3, 0, 0)) << "head";
  // The forearm blends both speeds: 0.5 * 1 + 0.5 * 3 = 2. Waist and head take the root's 3
  // unchanged.
  EXPECT_EQ(e.parts[2]->GetRigidbody()->velocity(), glm::vec3(2, 0, 0)) << "half its own, half the root's";
  EXPECT_TRUE(e.parts[2]->GetRigidbody()->useGravity());
  EXPECT_TRUE(root->isKinematic());
  EXPECT_FALSE(root->useGravity());
}

TEST_F(HumanTest, PartsRegisterByCategoryAndTakeActions) {
  Enemy e = MakeEnemy(0, 0);
  EXPECT_EQ(e.human->GetParts(HumanParts::waist), e.parts[0]);
  EXPECT_EQ(e.human->GetParts(HumanParts::forearmL), e.parts[2]);
  // A category for which no part registered gives null, so callers have to check.
  EXPECT_EQ(e.human->GetParts(HumanParts::footR), nullptr);
  int touched = 0;
  e.human->PartsActiion([&](HumanChild&) { ++touched; });
  EXPECT_EQ(touched, 3);
}

}  // namespace
}  // namespace wf
