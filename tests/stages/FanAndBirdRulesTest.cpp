// The fan stage and the bird stage on their shipped templates: the web's catch tears a hanging
// enemy off its blade at the next physics step, a release before that leaves the hand held, the fan
// turns; anything entering the bird's trigger wakes it, and it turns on the first target whoever
// woke it. A stage short of the targets its rule needs is named by the asset check, and at run time
// logs one line and still clears.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SpringJoint.h"
#include "stages/GameStage.h"
#include "stages/stagerules/Stage041SubManager.h"
#include "stages/stagerules/Stage048SubManager.h"
#include "support/GameScene.h"

namespace wf {
namespace {

using test::CaptureLog;

class FanAndBirdRulesTest : public test::ShippedAssetsSuite {
 protected:
  void SetUp() override {
    test::BeginStore(store);
    world.AddSystem<TweenScheduler>();
    world.AddSystem<PhysicsWorld>();
  }
  void TearDown() override {
    world.Clear();
    test::EndStore();
  }
  // Builds a stage template, makes it the current stage, initialises it and lets it settle.
  GameStage* Play(const std::string& name) {
    auto prefab = db->FindPrefab(name);
    if (!prefab) throw std::invalid_argument("no stage template " + name);
    stage = world.Instantiate(*prefab)->GetComponent<GameStage>();
    stage->SetOnClearCallBack([this] { ++clears; });
    GameDataManager::SetStage(stage);
    stage->Initialize();
    test::StepFrames(world, 30);
    return stage;
  }
  // The object at `path` below the stage's root.
  GameObject& At(const std::string& path) {
    Transform* t = stage->transform().Find(path);
    if (!t) throw std::invalid_argument("no object " + path);
    return t->gameObject();
  }
  Collider* PartCollider(Human& h, HumanParts part) {
    HumanChild* c = h.GetParts(part);
    return c ? c->gameObject().GetComponentInChildren<Collider>() : nullptr;
  }

  SettingsStore store{""};
  World world{db};
  GameStage* stage = nullptr;
  int clears = 0;
};

constexpr float PHYSICS_STEP = 0.02f;  // a frame this long runs one physics step
constexpr const char* FAN_STAGE = "Stage_041_CeilingFan";
constexpr const char* BIRD_STAGE = "Stage_048_RoofGarden";

std::string TipPath(int i) { return "FanMount/Fan/Tip" + std::to_string(i); }

// Each hanging enemy alike: caught, its own joint goes at the next physics step (the others stay),
// its hand and the enemy are let go, and the shared flag falls for all.
TEST_F(FanAndBirdRulesTest, CatchingAHangingEnemyBreaksItsJointAtTheNextStep) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Play(FAN_STAGE);
    auto* rule = At("Rules").GetComponent<Stage041SubManager>();
    ASSERT_TRUE(rule);
    Human* h = stage->GetHuman(i);
    ASSERT_TRUE(h);
    HumanChild* hand = h->GetParts(HumanParts::handL);
    ASSERT_TRUE(hand);
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(At(TipPath(j)).GetComponent<SpringJoint>()->connectedBody(),
                stage->GetHuman(j)->GetParts(HumanParts::handL)->GetRigidbody())
          << "joint " << j << " holds enemy " << j;
    }
    EXPECT_TRUE(hand->IsCatch());
    EXPECT_TRUE(h->IsOtherCatch());
    EXPECT_TRUE(rule->IsCatch());

    h->GetParts(HumanParts::waist)->OnCatch();
    EXPECT_EQ(rule->HeldJoint(i), nullptr) << "the caught enemy's joint is let go of";
    EXPECT_TRUE(At(TipPath(i)).GetComponent<SpringJoint>()) << "it breaks in the physics step, not at once";
    world.Frame(PHYSICS_STEP);
    EXPECT_FALSE(At(TipPath(i)).GetComponent<SpringJoint>()) << "broken";
    EXPECT_FALSE(hand->IsCatch()) << "the broken joint lets go of the hand";
    EXPECT_FALSE(h->IsOtherCatch());
    EXPECT_FALSE(rule->IsCatch());
    for (int j = 0; j < 3; ++j) {
      if (j == i) continue;
      EXPECT_TRUE(rule->HeldJoint(j) && At(TipPath(j)).GetComponent<SpringJoint>())
          << "joint " << j << " still holds";
    }
    EXPECT_FALSE(h->IsDead());
    world.Clear();
  }
}

TEST_F(FanAndBirdRulesTest, AReleaseBeforeTheJointGoesLeavesTheHandHeld) {
  Play(FAN_STAGE);
  auto* rule = At("Rules").GetComponent<Stage041SubManager>();
  Human* h = stage->GetHuman(1);
  HumanChild* hand = h->GetParts(HumanParts::handL);
  HumanChild* waist = h->GetParts(HumanParts::waist);
  hand->OnRelease();  // a release with no catch before it: the joint takes the hand back
  world.Frame(PHYSICS_STEP);
  EXPECT_TRUE(rule->HeldJoint(1) && At(TipPath(1)).GetComponent<SpringJoint>())
      << "the joint's own hold is no catch";
  EXPECT_TRUE(hand->IsCatch());
  waist->OnCatch();
  hand->OnRelease();  // the web's release reaches every part
  waist->OnRelease();
  EXPECT_TRUE(rule->IsCatch());
  EXPECT_TRUE(hand->IsCatch()) << "still hung: the hand is held again";
  EXPECT_EQ(rule->HeldJoint(1), nullptr) << "a second catch cannot break the joint twice";
  world.Frame(PHYSICS_STEP);
  EXPECT_FALSE(hand->IsCatch()) << "then the joint goes and frees the hand for good";
  waist->OnCatch();
  waist->OnRelease();
  EXPECT_FALSE(hand->IsCatch());
}

// One turn in ten seconds about the fan's axis (the world's up): after a quarter of it each tip has
// gone a quarter of the way round the rod, at its own height and distance.
TEST_F(FanAndBirdRulesTest, TheFanTurnsAboutItsRodOnceInItsDuration) {
  Play(FAN_STAGE);
  Transform* fan = &At("FanMount/Fan").transform();
  Transform* tip = &At(TipPath(0)).transform();
  const glm::vec3 centre = fan->position();
  const glm::vec3 before = tip->position() - centre;
  test::StepFrames(world, test::FramesIn(2.5f));
  const glm::vec3 after = tip->position() - centre;
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  EXPECT_NEAR(glm::length(after), glm::length(before), 1e-3f);
  const float turned =
      std::atan2(before.x * after.z - before.z * after.x, before.x * after.x + before.z * after.z);
  EXPECT_NEAR(std::abs(turned), glm::radians(90.0f), glm::radians(3.0f));
}

// The bird's heading in the horizontal plane against the way to target 0's head.
float BirdMissesTheHead(Transform& bird, Human& prey) {
  glm::vec3 d = prey.GetParts(HumanParts::head)->transform().position() - bird.position();
  glm::vec3 f = bird.forward();
  d.y = f.y = 0;
  return std::acos(glm::clamp(glm::dot(glm::normalize(d), glm::normalize(f)), -1.0f, 1.0f));
}

TEST_F(FanAndBirdRulesTest, AnythingEnteringTheBirdsTriggerSetsItOnTheFirstTarget) {
  enum Who { PLAIN_BODY, OTHER_ENEMY, FIRST_TARGET };
  for (Who who : {PLAIN_BODY, OTHER_ENEMY, FIRST_TARGET}) {
    SCOPED_TRACE(who);
    Play(BIRD_STAGE);
    auto* rule = At("Rules").GetComponent<Stage048SubManager>();
    ChildTrigger* sense = At("Bird0/Sense").GetComponent<ChildTrigger>();
    Transform* bird = &At("Bird0/Bird").transform();
    GameObject& peck = At("Bird0/Bird/Peck");
    Human* prey = stage->GetHuman(0);
    ASSERT_TRUE(rule && sense && bird && prey);
    EXPECT_EQ(rule->Target(), &prey->GetParts(HumanParts::head)->transform()) << "fixed at set-up";
    EXPECT_GT(BirdMissesTheHead(*bird, *prey), glm::radians(45.0f)) << "the bird starts looking elsewhere";
    const glm::quat asleep = bird->rotation();
    test::StepFrames(world, 30);
    EXPECT_FALSE(rule->IsAttack()) << "nothing has entered: the bird sleeps";
    EXPECT_FALSE(peck.activeSelf());
    EXPECT_NEAR(glm::dot(bird->rotation(), asleep), 1.0f, 1e-6f) << "and does not turn";
    const float missBefore = BirdMissesTheHead(*bird, *prey);

    Collider* entering = nullptr;
    if (who == PLAIN_BODY) entering = world.CreateObject("Stone")->AddComponent<BoxCollider>();
    if (who == OTHER_ENEMY) entering = PartCollider(*stage->GetHuman(1), HumanParts::footL);
    if (who == FIRST_TARGET) entering = PartCollider(*prey, HumanParts::handR);
    ASSERT_TRUE(entering);
    sense->OnTriggerEnter(*entering);
    EXPECT_TRUE(rule->IsAttack());
    EXPECT_TRUE(peck.activeSelf()) << "the attack volume is on";
    world.Frame(PHYSICS_STEP);
    const float missAfterOneStep = BirdMissesTheHead(*bird, *prey);
    EXPECT_LT(missAfterOneStep, missBefore) << "it turns a little each physics step";
    test::StepFrames(world, 60);
    EXPECT_LT(BirdMissesTheHead(*bird, *prey), glm::radians(3.0f)) << "and ends facing target 0's head";
    EXPECT_EQ(rule->Target(), &prey->GetParts(HumanParts::head)->transform()) << "whoever woke it";
    world.Clear();
  }
}

// A stage with fewer targets than its rule needs: one log line, and the stage clears anyway.
// Each enemy variant the flags can pick is built its own way; none of them stands in the bird's
// trigger, so a stage left alone keeps the bird asleep and every target standing.
TEST_F(FanAndBirdRulesTest, LeftAloneTheBirdSleepsWhicheverEnemyVariantStands) {
  for (test::EnemyVariantFlags f : test::ENEMY_VARIANTS) {
    SCOPED_TRACE(testing::Message() << "flags " << f.bananaMan << f.background << f.character);
    test::SetEnemyVariant(store, f);
    Play(BIRD_STAGE);
    test::StepFrames(world, 180);
    EXPECT_FALSE(At("Rules").GetComponent<Stage048SubManager>()->IsAttack());
    ASSERT_EQ(stage->GetHumanNum(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(stage->GetHuman(i)->IsDead()) << "target " << i;
    world.Clear();
  }
}

TEST_F(FanAndBirdRulesTest, AStageShortOfTargetsLogsOneLineAndClears) {
  struct Case {
    const char* rule;
    const char* rules;  // the Rules object's component
    const char* children;
  };
  const Case cases[] = {
      {"Stage048SubManager",
       R"({"type": "Stage048SubManager", "_stage": "", "_childTrigger": "Sense", "_bird": "Sense"})",
       R"({"name": "Sense", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "ChildTrigger"}]})"},
      {"Stage041SubManager",
       R"({"type": "Stage041SubManager", "_stage": "", "_fan": "Tip", "_ListSpringjoint": ["Tip"],
           "_jointBreakTriggerList": ["Tip"]})",
       R"({"name": "Tip", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SpringJoint"},
           {"type": "ChildTrigger"}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string name = std::string("Short") + c.rule;
    std::vector<std::string> errors;
    db->AddPrefabFromText(name,
                          R"({"name": ")" + name + R"(", "components": [{"type": "GameStage", "_stageId": "x"}],
        "children": [{"name": "Rules", "components": [)" +
                              c.rules + R"(]}, )" + c.children + "]}",
                          errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    clears = 0;
    std::string log = CaptureLog([&] { Play(name); });
    size_t lines = 0;
    for (size_t at = log.find(c.rule); at != std::string::npos; at = log.find(c.rule, at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(clears, 1);
    world.Clear();
  }
}

// The asset check names the stage file, the rule's object and the field whose stage is short.
TEST_F(FanAndBirdRulesTest, TheAssetCheckNamesAStageShortOfTargets) {
  struct Case {
    const char* what;
    int hubs;
    const char* rules;
    const char* expect;  // null: no complaint
  };
  const char* fan = R"({"type": "Stage041SubManager", "_stage": "", "_fan": "Tip0",
      "_ListSpringjoint": ["Tip0", "Tip1"], "_jointBreakTriggerList": ["Tip0", "Tip1"]})";
  const char* bird = R"({"type": "Stage048SubManager", "_stage": "", "_childTrigger": "Tip0", "_bird": "Tip0"})";
  const Case cases[] = {
      {"fan, two joints, one target", 1, fan,
       "stages/Stage_Short.json: Stage_Short/Rules: _ListSpringjoint: Stage041SubManager: needs 2 stage targets, "
       "but the stage lists 1"},
      {"fan, a target per joint", 2, fan, nullptr},
      {"bird, no target", 0, bird,
       "stages/Stage_Short.json: Stage_Short/Rules: _stage: Stage048SubManager: needs 1 stage target, but the "
       "stage lists 0"},
      {"bird with its target", 1, bird, nullptr},
  };
  namespace fs = std::filesystem;
  const fs::path dir =
      fs::temp_directory_path() /
      ("fan-bird-check-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(dir / "stages");
    std::string hubs, hubList;
    for (int i = 0; i < c.hubs; ++i) {
      hubList += std::string(i ? ", " : "") + "\"Hub" + std::to_string(i) + "\"";
      hubs += ", {\"name\": \"Hub" + std::to_string(i) + "\", \"components\": [{\"type\": \"HumanHub\"}]}";
    }
    std::ofstream(dir / "stages" / "Stage_Short.json")
        << R"({"name": "Stage_Short", "components": [{"type": "GameStage", "_stageId": "x", "_targethumanhubList": [)"
        << hubList << R"(]}], "children": [{"name": "Rules", "components": [)" << c.rules
        << R"(]}, {"name": "Tip0", "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SpringJoint"},
            {"type": "ChildTrigger"}]}, {"name": "Tip1", "components": [{"type": "Rigidbody", "isKinematic": true},
            {"type": "SpringJoint"}, {"type": "ChildTrigger"}]})"
        << hubs << "]}\n";
    AssetDatabase scratch(dir.string());
    std::vector<std::string> mine;
    for (const std::string& e : scratch.LoadAll(true))
      if (e.find("Stage_Short/Rules") != std::string::npos) mine.push_back(e);
    if (c.expect) {
      ASSERT_EQ(mine.size(), 1u) << (mine.empty() ? "no complaint" : mine[0]);
      EXPECT_EQ(mine[0], c.expect);
    } else {
      EXPECT_TRUE(mine.empty()) << mine[0];
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace wf
