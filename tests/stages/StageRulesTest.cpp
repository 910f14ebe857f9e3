// The stage-specific rules on the shipped stage templates: each stage is built in a world with
// physics and tweens, initialised, and its rule driven through the engine events it listens to
// (trigger entries and joint breaks through its ChildTriggers, frames for tweens and limits).
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "bodies/HumanPartsFollow.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "stages/StageTestSupport.h"
#include "stages/stagerules/Stage009SubManager.h"
#include "stages/stagerules/Stage020SubManager.h"
#include "stages/stagerules/Stage022SubManager.h"
#include "stages/stagerules/Stage032SubManager.h"
#include "stages/stagerules/Stage042SubManager.h"
#include "stages/stagerules/Stage045SubManager.h"
#include "stages/stagerules/Stage046SubManager.h"
#include "stages/stagerules/Stage14SubManager.h"
#include "stages/stagerules/Stage15SubManager.h"

namespace wf {
namespace {

class StageRulesTest : public test::ShippedStageTest {
 protected:
  // The shipped stage, half a second in.
  GameStage* Load(const std::string& name) { return ShippedStageTest::Load(name, 30); }
  Collider* PartCollider(Human& h, HumanParts part) {
    HumanChild* c = h.GetParts(part);
    return c ? c->gameObject().GetComponentInChildren<Collider>() : nullptr;
  }
};

TEST_F(StageRulesTest, SecondRopeBreakMakesTheFirstTargetLessTough) {
  GameStage* stage = Load("Stage_046_TwoRopes");
  Human* h = stage->GetHuman(0);
  ASSERT_TRUE(h);
  auto* rule = Find<Stage046SubManager>("Rules");
  // Toughness as read also falls with time in the air; the rule sets the base value.
  const float before = h->GetToughness();
  Find<ChildTrigger>("PlankLeft")->OnJointBreak(900);
  EXPECT_EQ(rule->ropeNum(), 1);
  EXPECT_FLOAT_EQ(h->GetToughness(), before) << "one rope left: nothing changes";
  Find<ChildTrigger>("PlankRight")->OnJointBreak(900);
  EXPECT_EQ(rule->ropeNum(), 0);
  EXPECT_GT(before, Stage046SubManager::LOOSE_TOUGHNESS);
  EXPECT_LE(h->GetToughness(), Stage046SubManager::LOOSE_TOUGHNESS);
}

TEST_F(StageRulesTest, LavaKillsTheEnemyThatTouchesItAndSmokesForTheTargetsLeft) {
  GameStage* stage = Load("Stage_016_LavaSmoke");
  ASSERT_EQ(stage->GetHumanNum(), 3);
  Human* h = stage->GetHuman(1);
  ChildTrigger* lava = Find<ChildTrigger>("Lava/Surface");
  Collider* foot = PartCollider(*h, HumanParts::footL);
  ASSERT_TRUE(lava && foot);
  lava->OnTriggerEnter(*foot);
  EXPECT_TRUE(h->IsDead());
  EXPECT_EQ(stage->GetHumanNum(), 2);
  EXPECT_TRUE(Find<ParticleEffect>("Lava/Smoke2")->isPlaying()) << "smoke number = targets left";
  EXPECT_FALSE(Find<ParticleEffect>("Lava/Smoke3")->isPlaying());
  glm::vec3 smoke = Find<ParticleEffect>("Lava/Smoke2")->transform().position();
  EXPECT_NEAR(smoke.x, foot->transform().position().x, 1e-4f) << "the smoke rises where the body fell in";
  lava->OnTriggerEnter(*foot);  // a dead enemy's part again: nothing more
  EXPECT_EQ(stage->GetHumanNum(), 2);
  EXPECT_FALSE(Find<ParticleEffect>("Lava/Smoke1")->isPlaying());
}

TEST_F(StageRulesTest, WallShelfBouncesOffBothStops) {
  Load("Stage_020_WallShelf");
  Rigidbody* shelf = Find<Rigidbody>("WallShelf");
  ASSERT_TRUE(shelf);
  struct Case {
    float angle, expect;
  };
  // Angles read back lie in [0, 90] or [270, 360): a shelf tipped past level reads below 270.
  for (Case c : {Case{5, 270}, Case{358, 356}, Case{300, 300}}) {
    glm::vec3 e = shelf->transform().localEulerAngles();
    shelf->transform().SetLocalEulerAngles({c.angle, e.y, e.z});
    shelf->SetAngularVelocity({3, 0, 0});
    world.Frame(1 / 240.f);  // one frame, no physics step in between
    EXPECT_NEAR(shelf->transform().localEulerAngles().x, c.expect, 0.05f) << c.angle;
    EXPECT_NEAR(shelf->angularVelocity().x, c.angle == c.expect ? 3 : -3, 1e-3f) << c.angle;
  }
}

TEST_F(StageRulesTest, MirrorBallTurnsOnceEveryTwoSeconds) {
  Load("Stage_019_MirrorBall");
  Transform* ball = root->transform().Find("MirrorBall");
  ASSERT_TRUE(ball);
  // The local Euler angles read back may flip through the poles; compare the facing instead.
  auto facing = [ball] {
    glm::vec3 f = ball->localRotation() * glm::vec3(0, 0, 1);
    return std::atan2(f.x, f.z);
  };
  float start = facing();
  Frames(60);  // one second: half a turn
  EXPECT_NEAR(std::abs(std::remainder(facing() - start, 2 * glm::pi<float>())), glm::pi<float>(), 0.1f);
  Frames(60);  // two seconds: a whole turn
  EXPECT_NEAR(std::remainder(facing() - start, 2 * glm::pi<float>()), 0.0f, 0.1f);
}

TEST_F(StageRulesTest, SwitchDropsTheHammerOnceForACatchableOnly) {
  Load("Stage_042_SwitchHammer");
  auto* rule = Find<Stage042SubManager>("Rules");
  ChildTrigger* pad = Find<ChildTrigger>("Switch");
  Transform* hammer = root->transform().Find("Hammer");
  Transform* sw = root->transform().Find("Switch");
  GameObject* loose = world.CreateObject("Loose");
  auto* looseCollider = loose->AddComponent<BoxCollider>();
  const float switchY = sw->position().y, hammerY = hammer->position().y;
  pad->OnTriggerEnter(*looseCollider);
  EXPECT_FALSE(rule->IsShot()) << "a body without a catchable does not press the switch";
  Human* h = root->GetComponent<GameStage>()->GetHuman(0);
  Collider* hand = PartCollider(*h, HumanParts::handR);
  pad->OnTriggerEnter(*hand);
  EXPECT_TRUE(rule->IsShot());
  Frames(60);
  EXPECT_NEAR(hammer->position().y, 0.75f, 1e-3f);
  EXPECT_LT(hammer->position().y, hammerY);
  pad->OnTriggerEnter(*hand);
  EXPECT_NEAR(sw->position().y, switchY - 0.25f, 1e-4f) << "the switch works once";
}

// A plain body on the switch does nothing; the rope of a missed shot presses it: the barrel comes
// down to its aim and the ball leaves the muzzle along the barrel, once.
TEST_F(StageRulesTest, SwitchCannonFiresForTheMissedRopeButNotAPlainBody) {
  Load("Stage_022_SwitchCannon");
  auto* rule = Find<Stage022SubManager>("Rules");
  ChildTrigger* pad = Find<ChildTrigger>("Switch");
  Rigidbody* ball = Find<Rigidbody>("Ball");
  Transform* barrel = root->transform().Find("Cannon/Barrel");
  ASSERT_TRUE(rule && pad && ball && barrel);
  EXPECT_FALSE(ball->gameObject().activeSelf()) << "the ball waits out of play";
  GameObject* loose = world.CreateObject("Loose");
  auto* looseCollider = loose->AddComponent<BoxCollider>();
  loose->AddComponent<Rigidbody>();
  pad->OnTriggerEnter(*looseCollider);
  Frames(90);
  EXPECT_FALSE(rule->IsShot()) << "a body without a catchable does not press the switch";
  EXPECT_FALSE(ball->gameObject().activeSelf());
  GameObject* rope = world.CreateObject("Rope");
  rope->SetLayer(Layers::NameToLayer("MissWeb"));
  auto* ropeCollider = rope->AddComponent<BoxCollider>();
  pad->OnTriggerEnter(*ropeCollider);
  EXPECT_TRUE(rule->IsShot());
  Frames(52);  // past the 0.2 s wait and the 0.6 s turn, inside the 0.3 s standby
  EXPECT_NEAR(glm::length(barrel->localRotation() * glm::vec3(0, 0, 1) - glm::vec3(0, 0, 1)), 0, 1e-3f)
      << "the barrel is down at its aim";
  EXPECT_FALSE(ball->gameObject().activeSelf());
  Frames(16);  // just past the shot
  ASSERT_TRUE(ball->gameObject().activeSelf());
  EXPECT_FALSE(ball->isKinematic());
  const glm::vec3 muzzle = root->transform().Find("Cannon/Barrel/ShotPos")->position();
  EXPECT_LT(glm::length(ball->transform().position() - muzzle), 1.0f);
  EXPECT_GT(glm::dot(glm::normalize(ball->velocity()), barrel->forward()), 0.9f) << "fired along the barrel";
  const float pressedY = pad->transform().position().y;
  pad->OnTriggerEnter(*ropeCollider);
  EXPECT_FLOAT_EQ(pad->transform().position().y, pressedY) << "the switch works once";
}

// The three wind stages share the zone's rule: a loose body gets (0, forceY, forceZ) added to its
// velocity at every step inside; an enemy still standing is left alone; a ragdoll is freed of its
// constraints and pushed; a ragdoll whose base is locked is pinned with the set constraints and not
// pushed; a body the web holds is left alone.
TEST_F(StageRulesTest, WindZonesPushLooseBodiesAndRagdollsAndPinLockedOnes) {
  for (const char* name : {"Stage_027_WindYard", "Stage_038_FanRoom", "Stage_047_VentRoof"}) {
    SCOPED_TRACE(name);
    store.SetInt("is_Recovery", 1);
    GameStage* stage = Load(name);
    ChildTrigger* wind = Find<ChildTrigger>("Wind");
    ASSERT_TRUE(stage && wind);
    const glm::vec3 push{0, 0.12f, 0.04f};  // the stages' _forceY and _forceZ

    GameObject* loose = world.CreateObject("Barrel");
    auto* looseCollider = loose->AddComponent<BoxCollider>();
    auto* looseBody = loose->AddComponent<Rigidbody>();
    for (int i = 0; i < 3; ++i) wind->OnTriggerStay(*looseCollider);
    EXPECT_NEAR(glm::length(looseBody->velocity() - 3.0f * push), 0, 1e-4f) << "a loose body: pushed every step";

    Human* standing = stage->GetHuman(0);
    Rigidbody* standingWaist = standing->GetParts(HumanParts::waist)->GetRigidbody();
    const glm::vec3 standingV = standingWaist->velocity();
    wind->OnTriggerStay(*PartCollider(*standing, HumanParts::waist));
    EXPECT_NEAR(glm::length(standingWaist->velocity() - standingV), 0, 1e-5f) << "an animated enemy is not pushed";

    Human* limp = stage->GetHuman(1);
    limp->DesableAnimation();
    ASSERT_FALSE(limp->IsEnableAnimation());
    Rigidbody* waist = limp->GetParts(HumanParts::waist)->GetRigidbody();
    Rigidbody* foot = limp->GetParts(HumanParts::footL)->GetRigidbody();
    foot->SetConstraints(RigidbodyConstraints::FREEZE_ALL);
    glm::vec3 v = waist->velocity();
    wind->OnTriggerStay(*PartCollider(*limp, HumanParts::waist));
    EXPECT_NEAR(glm::length(waist->velocity() - v - push), 0, 1e-4f) << "a ragdoll is pushed";
    EXPECT_EQ(foot->constraints(), 0) << "and every part is freed";

    HumanChild* waistPart = limp->GetParts(HumanParts::waist);
    waistPart->OnCatch();
    v = waist->velocity();
    wind->OnTriggerStay(*PartCollider(*limp, HumanParts::waist));
    EXPECT_NEAR(glm::length(waist->velocity() - v), 0, 1e-5f) << "held by the web: left alone";
    waistPart->OnRelease();
    limp->DesableAnimation();

    HumanPartsFollow* follow = limp->GetPartsFollow();
    ASSERT_TRUE(follow);
    follow->SetIsFollow(true);
    Frames(30);
    follow->SetFollowBasePos(limp->transform().position(), false);
    ASSERT_TRUE(limp->IsFollowBaseLock());
    ASSERT_FALSE(limp->IsEnableAnimation());
    v = waist->velocity();
    wind->OnTriggerStay(*PartCollider(*limp, HumanParts::waist));
    EXPECT_NEAR(glm::length(waist->velocity() - v), 0, 1e-5f) << "base locked: no push";
    EXPECT_EQ(foot->constraints(), 56) << "base locked: pinned with the set constraints";
    EXPECT_EQ(waist->constraints(), 56);
    world.Clear();
  }
}

// Both hanging-enemy stages: the enemy hangs held by its left hand; caught by the web and let go
// while the rope holds, it hangs by the hand again; once the rope breaks it is nobody's.
TEST_F(StageRulesTest, HangingEnemyHangsAgainAfterARelease) {
  for (const char* name : {"Stage_14_HangingEnemy", "Stage_032_CraneHook"}) {
    SCOPED_TRACE(name);
    GameStage* stage = Load(name);
    Human* h = stage->GetHuman(0);
    HumanChild* hand = h->GetParts(HumanParts::handL);
    HumanChild* waist = h->GetParts(HumanParts::waist);
    ASSERT_TRUE(hand && waist);
    EXPECT_TRUE(hand->IsCatch()) << "the rope holds the hand";
    EXPECT_TRUE(h->IsOtherCatch());
    waist->OnCatch();   // the web takes the enemy...
    hand->OnRelease();  // ...lets go of it: the release reaches the hand too
    waist->OnRelease();
    EXPECT_TRUE(hand->IsCatch()) << "it hangs by its hand again";
    Find<ChildTrigger>("Hook")->OnJointBreak(5000);
    EXPECT_FALSE(h->IsOtherCatch());
    EXPECT_FALSE(hand->IsCatch()) << "the rope's break lets go of the hand";
    waist->OnCatch();
    waist->OnRelease();
    EXPECT_FALSE(hand->IsCatch()) << "after the break a release frees the hand for good";
    EXPECT_FALSE(h->IsDead());
    world.Clear();
    clears = 0;
  }
}

// A contact of the mouth with a body part of the enemy (or with a plain body).
Collision Touch(GameObject& other, Collider& collider) {
  Collision c;
  c._collider = &collider;
  c._rigidbody = other.GetComponent<Rigidbody>();
  c._gameObject = &other;
  return c;
}

// Both turning cannons: an enemy that touches the mouth is taken in, fired off on the ball after
// the turn and let go half a second later with the ball's speed, dead: the stage counts one
// target fewer; then the cannon turns back and is ready again.
TEST_F(StageRulesTest, TurningCannonFiresTheEnemyOffAndKillsIt) {
  struct Case {
    const char* stage;
    glm::vec3 aimForward;  // the barrel's forward at the shot
  };
  const Case cases[] = {{"Stage_15_TurningCannon", {1, 0, 0}}, {"Stage_045_AimedCannon", {0.866f, 0, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    GameStage* stage = Load(c.stage);
    auto* cannon = root->transform().Find("Rules")->gameObject().GetComponent<TurningCannon>();
    ASSERT_TRUE(cannon);
    const int before = stage->GetHumanNum();
    Human* h = stage->GetHuman(0);
    HumanChild* part = h->GetParts(HumanParts::body);
    ChildTrigger* mouth = Find<ChildTrigger>("Cannon/Barrel/Mouth");
    Rigidbody* ball = Find<Rigidbody>("Ball");
    ASSERT_TRUE(ball);
    mouth->OnCollisionEnter(Touch(part->gameObject(), *part->gameObject().GetComponentInChildren<Collider>()));
    EXPECT_TRUE(cannon->IsShot());
    EXPECT_FALSE(h->gameObject().activeSelf()) << "the enemy is inside the cannon";
    Frames(57);  // the turn (0.6 s) and the wait (0.3 s): fired
    EXPECT_TRUE(ball->gameObject().activeSelf());
    EXPECT_TRUE(h->gameObject().activeSelf());
    EXPECT_FALSE(h->IsDead()) << "it rides the ball first";
    glm::vec3 f = root->transform().Find("Cannon/Barrel")->forward();
    EXPECT_NEAR(glm::dot(f, c.aimForward), 1.0f, 0.02f);
    glm::vec3 v = ball->velocity();
    Frames(31);  // half a second later: let go with the ball's speed, broken
    EXPECT_TRUE(h->IsDead());
    EXPECT_EQ(stage->GetHumanNum(), before - 1);
    EXPECT_FALSE(ball->gameObject().activeSelf());
    EXPECT_GT(glm::length(h->GetParts(HumanParts::waist)->GetRigidbody()->velocity()), 0.3f * glm::length(v));
    Frames(150);  // back to rest
    EXPECT_FALSE(cannon->IsShot());
    world.Clear();
    clears = 0;
  }
}

TEST_F(StageRulesTest, TurningCannonTouchedFirstByAPlainBodyStaysJammed) {
  GameStage* stage = Load("Stage_15_TurningCannon");
  auto* cannon = root->transform().Find("Rules")->gameObject().GetComponent<TurningCannon>();
  GameObject* rock = world.CreateObject("Rock");
  auto* collider = rock->AddComponent<BoxCollider>();
  ChildTrigger* mouth = Find<ChildTrigger>("Cannon/Barrel/Mouth");
  mouth->OnCollisionEnter(Touch(*rock, *collider));
  EXPECT_TRUE(cannon->IsShot());
  HumanChild* part = stage->GetHuman(0)->GetParts(HumanParts::body);
  mouth->OnCollisionEnter(Touch(part->gameObject(), *part->gameObject().GetComponentInChildren<Collider>()));
  Frames(120);
  EXPECT_TRUE(stage->GetHuman(0)->gameObject().activeSelf()) << "a jammed cannon takes nobody in";
  EXPECT_EQ(stage->GetHumanNum(), 2);
}

// A rule that needs the first target says so once when its stage has none, and the stage clears.
TEST_F(StageRulesTest, SeesawWithoutATargetLogsOneLineAndTheStageClears) {
  using wf::test::CaptureLog;
  std::vector<std::string> errors;
  db->AddPrefabFromText("EmptySeesaw",
                        R"({"name": "EmptySeesaw", "components": [{"type": "GameStage", "_stageId": "x"}],
      "children": [{"name": "Rules", "components": [{"type": "Stage009SubManager", "_stage": ""}]}]})",
                        errors);
  ASSERT_TRUE(errors.empty());
  std::string log = CaptureLog([&] { Load("EmptySeesaw"); });
  EXPECT_NE(log.find("Stage009SubManager"), std::string::npos) << log;
  EXPECT_EQ(clears, 1);
  GameStage* stage = Load("Stage_009_Seesaw");
  EXPECT_EQ(Find<Stage009SubManager>("Rules")->human(), stage->GetHuman(0));
}

}  // namespace
}  // namespace wf
