// The tiger in its cage, on the shipped stage template: the door opened either way (lifted to the
// open height, slid aside by the open distance) sends the tiger at the keeper (target 0), whose
// body meets the jaws through the real physics step; the bite kills once, with the roar, after
// its delay; a shut or half-open door does nothing. A stage without target 0 is named by the asset
// validator and, in play, logs one line and still clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/EnemyConfigCheck.h"
#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "stages/StageTestSupport.h"
#include "stages/stagerules/Stage10SubManager.h"

namespace wf {
namespace {

constexpr const char* STAGE = "Stage_10_TigerCage";
constexpr float STEP = 1 / 60.f;

class TigerRuleTest : public test::ShippedStageTest {
 protected:
  static void SetUpTestSuite() {
    ShippedStageTest::SetUpTestSuite();
    db->Add(AudioClip::kAssetKind, "testRoar", AudioClip::FromMono("testRoar", std::vector<float>(64, 0.1f)));
  }
  void SetUp() override {
    ShippedStageTest::SetUp();
    audio = &world.AddSystem<AudioSystem>(true);
  }
  GameStage* Load(const std::string& name) {
    GameStage* stage = ShippedStageTest::Load(name);
    rule = root ? root->GetComponentInChildren<Stage10SubManager>() : nullptr;
    return stage;
  }
  // The shipped stage, settled, with a clip on the roar so that plays can be counted.
  GameStage* LoadTigerStage() {
    GameStage* stage = Load(STAGE);
    Transform* roar = root->transform().Find("Tiger/Roar");
    EXPECT_TRUE(rule && roar);
    if (roar)
      roar->gameObject().GetComponent<AudioSource>()->SetClip(
          AssetRef<AudioClip>(db->Find<AudioClip>("testRoar"), "testRoar"));
    Frames(30);
    return stage;
  }
  Transform& Find(const std::string& path) const {
    Transform* t = root->transform().Find(path);
    EXPECT_TRUE(t) << path;
    return t ? *t : root->transform();
  }
  Animator& TigerAnimator() const { return *Find("Tiger").gameObject().GetComponent<Animator>(); }
  // Holds the door where a pull left it (the web's spring is not in this world).
  void MoveDoor(const glm::vec3& by) {
    Transform& door = Find("Door");
    door.gameObject().GetComponent<Rigidbody>()->SetIsKinematic(true);
    door.SetPosition(door.position() + by);
  }
  Collider* PartCollider(Human& h, HumanParts part) {
    HumanChild* c = h.GetParts(part);
    return c ? c->gameObject().GetComponentInChildren<Collider>() : nullptr;
  }
  int Roars() const { return audio->PlayCount("testRoar"); }

  AudioSystem* audio = nullptr;
  Stage10SubManager* rule = nullptr;
};

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

struct Opening {
  const char* what;
  glm::vec3 by;  // how far the door is moved from where it stood
  bool opens;
};

void PrintTo(const Opening& o, std::ostream* os) { *os << o.what; }

class TigerDoorTest : public TigerRuleTest, public ::testing::WithParamInterface<Opening> {};

// The open height is a world height (3.5); the door's centre stands at 0.8.
const Opening OPENINGS[] = {
    {"lifted to the open height", {0, 2.7f, 0}, true},
    {"slid right by the open distance", {2.5f, 0, 0}, true},
    {"slid left by the open distance", {-2.5f, 0, 0}, true},
    {"lifted and slid, each short of opening", {2.3f, 2.5f, 0}, false},
    {"left shut", {0, 0, 0}, false},
};

TEST_P(TigerDoorTest, OpeningTheDoorEitherWaySendsTheTigerAtTheKeeper) {
  const Opening& o = GetParam();
  GameStage* stage = LoadTigerStage();
  ASSERT_TRUE(stage && rule);
  Human* keeper = stage->GetHuman(0);
  ASSERT_TRUE(keeper);
  Transform& tiger = Find("Tiger");
  const glm::vec2 caged = Flat(tiger.position());
  const glm::vec2 prey = Flat(keeper->GetParts(HumanParts::head)->transform().position());
  MoveDoor(o.by);
  Frames(2);
  EXPECT_EQ(rule->IsBeastDash(), o.opens);
  EXPECT_EQ(TigerAnimator().GetBool("isRunning"), o.opens);
  if (o.opens) {
    Frames(6);
    EXPECT_TRUE(TigerAnimator().IsInState("Run")) << "the gallop shows";
  }
  // Long enough for the whole dash; the keeper's body meets the jaws in the physics step.
  bool attackShown = false;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    attackShown |= TigerAnimator().IsInState("Attack");
  }
  EXPECT_EQ(attackShown, o.opens) << "the bite shows";
  if (!o.opens) {
    EXPECT_LT(glm::distance(Flat(tiger.position()), caged), 1e-4f) << "a shut door keeps the tiger in";
    EXPECT_FALSE(rule->IsBeastAttack());
    EXPECT_FALSE(keeper->IsDead());
    EXPECT_EQ(Roars(), 0);
    EXPECT_EQ(stage->GetHumanNum(), 3);
    return;
  }
  EXPECT_TRUE(rule->IsBeastAttack());
  EXPECT_TRUE(keeper->IsDead()) << "the bite kills";
  EXPECT_EQ(stage->GetHumanNum(), 2);
  EXPECT_EQ(Roars(), 1);
  // Stopped by the bite on its way to where the keeper's head was.
  const glm::vec2 now = Flat(tiger.position());
  EXPECT_LT(glm::distance(now, prey), glm::distance(caged, prey) - 1.5f);
  EXPECT_LT(glm::distance(now, prey), 1.8f) << "at the keeper";
  const glm::vec2 way = glm::normalize(prey - caged);
  const glm::vec2 off = (now - caged) - way * glm::dot(now - caged, way);
  EXPECT_LT(glm::length(off), 0.05f) << "straight at the keeper";
  EXPECT_FALSE(TigerAnimator().GetBool("isRunning"));
  EXPECT_FALSE(TigerAnimator().GetBool("isAttacking")) << "the prey is down";
}

INSTANTIATE_TEST_SUITE_P(Doors, TigerDoorTest, ::testing::ValuesIn(OPENINGS));

// The first touch of the keeper's body bites: attack pose and the dash stopped at once, the jaws
// closing (the keeper dead) with the roar after the delay. Later touches, and touches by other
// enemies, change nothing.
TEST_F(TigerRuleTest, BiteKillsTheKeeperOnceAndRoarsAfterTheDelay) {
  GameStage* stage = LoadTigerStage();
  ASSERT_TRUE(stage && rule);
  Human* keeper = stage->GetHuman(0);
  Human* other = stage->GetHuman(1);
  ChildTrigger* jaws = Find("Tiger/Bite").gameObject().GetComponent<ChildTrigger>();
  ASSERT_TRUE(keeper && other && jaws);
  jaws->OnTriggerEnter(*PartCollider(*other, HumanParts::body));
  EXPECT_FALSE(rule->IsBeastAttack()) << "only the keeper is prey";
  EXPECT_FALSE(other->IsDead());

  MoveDoor({0, 3, 0});
  Frames(10);
  ASSERT_TRUE(rule->IsBeastDash());
  const glm::vec3 at = Find("Tiger").position();
  jaws->OnTriggerEnter(*PartCollider(*keeper, HumanParts::body));
  EXPECT_TRUE(rule->IsBeastAttack());
  EXPECT_TRUE(TigerAnimator().GetBool("isAttacking"));
  EXPECT_FALSE(TigerAnimator().GetBool("isRunning"));
  jaws->OnTriggerEnter(*PartCollider(*keeper, HumanParts::head));
  Frames(1);
  EXPECT_TRUE(TigerAnimator().IsInState("Attack")) << "the bite plays";
  EXPECT_LT(glm::distance(Find("Tiger").position(), at), 1e-4f) << "the dash stops at the bite";
  const int delaySteps = static_cast<int>(std::lround(0.3f / STEP));
  Frames(delaySteps - 4);
  EXPECT_EQ(Roars(), 0) << "the roar waits";
  EXPECT_FALSE(keeper->IsDead()) << "the jaws close with the roar";
  Frames(6);
  EXPECT_EQ(Roars(), 1);
  EXPECT_TRUE(keeper->IsDead());
  Frames(60);
  EXPECT_EQ(Roars(), 1) << "one roar for any number of touches";
  EXPECT_FALSE(other->IsDead());
  EXPECT_EQ(stage->GetHumanNum(), 2);
  Frames(30);
  EXPECT_TRUE(TigerAnimator().IsInState("Idle")) << "the bite plays through, then the tiger stands";
}

TEST_F(TigerRuleTest, SoundsOffMeansNoRoar) {
  store.SetInt("Effect_ON", 0);
  GameStage* stage = LoadTigerStage();
  ASSERT_TRUE(stage && rule);
  Find("Tiger/Bite")
      .gameObject()
      .GetComponent<ChildTrigger>()
      ->OnTriggerEnter(*PartCollider(*stage->GetHuman(0), HumanParts::body));
  Frames(60);
  EXPECT_TRUE(rule->IsBeastAttack());
  EXPECT_TRUE(stage->GetHuman(0) != nullptr && stage->GetHumanNum() == 2) << "the bite kills all the same";
  EXPECT_EQ(Roars(), 0);
}

constexpr const char* NO_KEEPER = R"({"name": "NoKeeper", "components": [{"type": "GameStage", "_stageId": "x"}],
    "children": [
      {"name": "Door", "transform": {"position": [0, 5, 0]}},
      {"name": "Tiger", "children": [{"name": "Bite", "components": [
        {"type": "BoxCollider", "isTrigger": true}, {"type": "ChildTrigger"}]}]},
      {"name": "Goal"},
      {"name": "Rules", "components": [{"type": "Stage10SubManager", "_stage": "", "_fence": "Door",
        "_beast": "Tiger", "_targetPos": "Goal", "_tigerChlidTrigger": "Tiger/Bite"}]}]})";

// The validator names the stage, the rule's object and the field; play logs one line (an open
// door and all), the tiger stays put, and the stage still clears.
TEST_F(TigerRuleTest, StageWithoutTargetZeroIsNamedByTheValidatorAndStillClears) {
  {
    AssetDatabase scratch("/nonexistent-assets");
    std::vector<std::string> errors;
    scratch.AddPrefabFromText("NoKeeper", NO_KEEPER, errors);
    ASSERT_TRUE(errors.empty());
    const std::vector<std::string> faults = CheckEnemyConfiguration(scratch);
    EXPECT_EQ(faults, std::vector<std::string>{
                          "NoKeeper: NoKeeper/Rules: _stage: the stage has no target 0; the tiger has "
                          "no one to chase"});
  }
  std::vector<std::string> shipped = CheckEnemyConfiguration(*db);
  EXPECT_TRUE(std::none_of(shipped.begin(), shipped.end(), [](const std::string& f) {
    return f.find(STAGE) != std::string::npos;
  })) << "the shipped stage has its keeper";

  std::vector<std::string> errors;
  db->AddPrefabFromText("NoKeeper", NO_KEEPER, errors);
  ASSERT_TRUE(errors.empty());
  std::string log = test::CaptureLog([&] {
    Load("NoKeeper");
    Frames(30);
  });
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("Stage10SubManager Rules: the stage has no target 0"), std::string::npos) << log;
  EXPECT_EQ(clears, 1);
  EXPECT_FALSE(rule->IsBeastDash());
}

}  // namespace
}  // namespace wf
