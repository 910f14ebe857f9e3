// The sky-cannon stage and the two crank-floor stages on their shipped templates: each stage is
// built in a world with physics and tweens, initialised, and driven through the contacts, catches
// and breaks its rule listens to; broken copies show what the validator and a game start say.
#include <gtest/gtest.h>

#include <cmath>

#include "app/EnemyConfigCheck.h"
#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "stages/StageTestSupport.h"
#include "stages/stagerules/CrankFloorRules.h"
#include "stages/stagerules/Stage033SubManager.h"

namespace wf {
namespace {

class CannonAndCrankRulesTest : public test::ShippedStageTest {
 protected:
  // The enemy's body part touches the cannon's mouth.
  void TouchMouth(Human& h) {
    HumanChild* part = h.GetParts(HumanParts::body);
    Collision c;
    c._collider = part->gameObject().GetComponentInChildren<Collider>();
    c._rigidbody = part->gameObject().GetComponent<Rigidbody>();
    c._gameObject = &part->gameObject();
    Find<ChildTrigger>("Cannon/Body/Mouth")->OnCollisionEnter(c);
  }
  // A copy of a shipped stage with its target hubs taken away.
  std::string AddWithoutTargets(const std::string& name) {
    auto prefab = db->FindPrefab(name);
    EXPECT_TRUE(prefab);
    const std::string copy = name + "_NoTargets";
    std::vector<std::string> errors;
    db->AddPrefabFromText(copy, R"({"prefab": ")" + name + R"(", "name": ")" + copy + R"(",
        "overrides": {"": {"GameStage": {"_targethumanhubList": []}}}})",
                          errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    return copy;
  }
};

// The enemy dropped into the mouth is held inside while the body winds up, then fired off on the
// ball: it rides the ball, its base with it, and the cannon does not break it; the stage still
// counts it. Then the cannon is ready again.
TEST_F(CannonAndCrankRulesTest, RooftopCannonFiresTheEnemyOffOnTheBallWithoutBreakingIt) {
  GameStage* stage = Load("Stage_033_RooftopCannon");
  Frames(10);
  auto* rule = Find<Stage033SubManager>("Rules");
  Rigidbody* ball = Find<Rigidbody>("Cannon/Ball");
  ASSERT_TRUE(stage && rule && ball);
  EXPECT_FALSE(ball->gameObject().activeSelf()) << "the ball waits out of play";
  Human* h = stage->GetHuman(0);
  TouchMouth(*h);
  EXPECT_TRUE(rule->IsShot());
  EXPECT_TRUE(rule->sequence().IsActive());
  EXPECT_FALSE(h->gameObject().activeSelf()) << "held inside the cannon";
  Frames(66);  // the wind-up: 0.5 + 0.4 s, then 0.25 s to the shot
  EXPECT_FALSE(ball->gameObject().activeSelf());
  Frames(6);
  ASSERT_TRUE(ball->gameObject().activeSelf()) << "fired";
  EXPECT_TRUE(h->gameObject().activeSelf());
  EXPECT_EQ(h->transform().parent(), &ball->transform()) << "it rides the ball";
  EXPECT_LT(glm::distance(h->GetBasePos()->position(), ball->transform().position()), 1.0f)
      << "its base went with it (the ball has flown on a few frames since)";
  EXPECT_NEAR(ball->velocity().z, 5.5f, 0.3f) << "the stage's shot velocity";
  EXPECT_GT(ball->velocity().y, 7.0f);
  Frames(45);  // past the gravity coming back to its parts
  EXPECT_FALSE(h->IsDead()) << "the cannon does not break it";
  EXPECT_EQ(h->transform().parent(), &ball->transform());
  EXPECT_EQ(stage->GetHumanNum(), 2);
  EXPECT_TRUE(h->GetParts(HumanParts::waist)->GetRigidbody()->useGravity());
  Frames(120);
  EXPECT_FALSE(rule->IsShot()) << "ready again";
}

TEST_F(CannonAndCrankRulesTest, RooftopCannonsShotDiesWithItsRules) {
  GameStage* stage = Load("Stage_033_RooftopCannon");
  auto* rule = Find<Stage033SubManager>("Rules");
  Rigidbody* ball = Find<Rigidbody>("Cannon/Ball");
  Human* h = stage->GetHuman(0);
  TouchMouth(*h);
  Frames(30);
  ASSERT_TRUE(rule->sequence().IsActive());
  rule->gameObject().SetActive(false);
  EXPECT_FALSE(rule->sequence().IsActive());
  Frames(120);
  EXPECT_FALSE(ball->gameObject().activeSelf()) << "no shot after the rules are gone";
  EXPECT_FALSE(h->gameObject().activeSelf());
}

struct CrankCase {
  const char* stage;
  bool followsZ;     // the floor follows the floor point on z as well as x
  bool homeOnBreak;  // a broken rider goes back under the stage too
  float rollerTurn;  // degrees the roller turns per second
};

void PrintTo(const CrankCase& c, std::ostream* os) { *os << c.stage; }

class CrankFloorStagesTest : public CannonAndCrankRulesTest, public ::testing::WithParamInterface<CrankCase> {};

// Where the roller has turned to about its local z axis, in degrees.
float RollerAngle(const Transform& roller) {
  glm::vec3 x = roller.localRotation() * glm::vec3(1, 0, 0);
  return glm::degrees(std::atan2(x.y, x.x));
}

// The stage's first target rides the floor, which follows the point on the roller at its own
// height; the web's catch hands it back to the stage and the floor goes on without it.
TEST_P(CrankFloorStagesTest, TheFirstTargetRidesTheFloorUntilTheWebCatchesIt) {
  const CrankCase& c = GetParam();
  GameStage* stage = Load(c.stage);
  auto* rule = Find("Rules")->gameObject().GetComponent<CrankFloorRules>();
  Transform* floor = Find("Crank/MoveFloor");
  Transform* point = Find("Crank/Mount/Roller/FloorPos");
  Transform* roller = Find("Crank/Mount/Roller");
  ASSERT_TRUE(stage && rule && floor && point && roller);
  Human* rider = stage->GetHuman(0);
  EXPECT_EQ(rule->Rider(), rider);
  EXPECT_EQ(rider->transform().parent(), floor);
  const glm::vec3 start = floor->position();
  const float angle = RollerAngle(*roller);
  float minZ = 1e9f, maxZ = -1e9f, minX = 1e9f, maxX = -1e9f;
  // The floor moves before the tweens do in a frame: it stands where the point was a frame ago.
  glm::vec3 p = point->position();
  for (int f = 0; f < 150; ++f) {
    Frames(1);
    const glm::vec3 at = floor->position();
    ASSERT_NEAR(at.x, p.x, 1e-4f) << "frame " << f;
    ASSERT_NEAR(at.y, start.y, 1e-4f) << "the floor keeps its height, frame " << f;
    ASSERT_NEAR(at.z, c.followsZ ? p.z : start.z, 1e-4f) << "frame " << f;
    ASSERT_EQ(rider->transform().parent(), floor) << "frame " << f;
    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    minX = std::min(minX, at.x), maxX = std::max(maxX, at.x);
    p = point->position();
  }
  EXPECT_GT(maxZ - minZ, 1.0f) << "the point goes round, whatever the floor does";
  EXPECT_GT(maxX - minX, 1.5f);
  Frames(60 - 150 % 60);  // whole seconds
  const float turned = std::remainder(RollerAngle(*roller) - angle, 360.0f);
  EXPECT_NEAR(turned, std::remainder(3 * c.rollerTurn, 360.0f), 3.0f) << "three seconds";

  rider->OnCatch();
  EXPECT_EQ(rider->transform().parent(), &stage->transform()) << "caught: back under the stage";
  const glm::vec3 floorAt = floor->position();
  Frames(30);
  EXPECT_GT(glm::distance(floor->position(), floorAt), 0.3f) << "the floor goes on without it";
}

TEST_P(CrankFloorStagesTest, ABrokenRiderLeavesTheFloorOnlyWhereTheStageSaysSo) {
  const CrankCase& c = GetParam();
  GameStage* stage = Load(c.stage);
  Frames(20);
  Human* rider = stage->GetHuman(0);
  Transform* floor = Find("Crank/MoveFloor");
  rider->OnBreak();
  EXPECT_EQ(rider->transform().parent(), c.homeOnBreak ? &stage->transform() : floor);
}

// The roller's turn belongs to the rules: when they are disabled it stops where it is.
TEST_P(CrankFloorStagesTest, TheRollersStopWithTheRules) {
  Load(GetParam().stage);
  Frames(20);
  Transform* roller = Find("Crank/Mount/Roller");
  Find("Rules")->gameObject().SetActive(false);
  const float angle = RollerAngle(*roller);
  Frames(30);
  EXPECT_NEAR(RollerAngle(*roller), angle, 1e-3f);
}

// A stage with no target leaves the floor without its rider: the validator names the stage, the
// rules object and the field; a game start writes one line and the stage still clears.
TEST_P(CrankFloorStagesTest, AStageWithoutTargetZeroIsNamedAndStillClears) {
  const std::string name = AddWithoutTargets(GetParam().stage);
  const std::string kind = GetParam().stage[7] == '2' ? "Stage025SubManager" : "Stage035SubManager";
  const std::vector<std::string> faults = CheckEnemyConfiguration(*db);
  const std::string expect = name + ": " + name + "/Rules: _stage: " + name +
                             " names no target hub in _targethumanhubList; the floor's rider is the stage's "
                             "target 0";
  EXPECT_NE(std::find(faults.begin(), faults.end(), expect), faults.end()) << ::testing::PrintToString(faults);
  for (const std::string& f : faults)
    EXPECT_EQ(f.find(GetParam().stage + std::string(":")), std::string::npos)
        << "the shipped stage is fine: " << f;

  std::string log = test::CaptureLog([&] {
    Load(name);
    Frames(5);
  });
  const std::string line = kind + " Rules: the stage has no target 0; the floor runs empty";
  const size_t at = log.find(line);
  EXPECT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "once: " << log;
  EXPECT_EQ(clears, 1);
}

const CrankCase CRANKS[] = {
    {"Stage_025_FactoryCrank", false, false, 90},    // 2 s a half turn
    {"Stage_035_FairgroundRound", true, true, -72},  // 2.5 s a half turn, the other way
};
INSTANTIATE_TEST_SUITE_P(Stages, CrankFloorStagesTest, ::testing::ValuesIn(CRANKS));

// The second roller of the round floor turns against the first.
TEST_F(CannonAndCrankRulesTest, FairgroundGearsTurnAgainstEachOther) {
  Load("Stage_035_FairgroundRound");
  Transform* roller = Find("Crank/Mount/Roller");
  Transform* gear = Find("Crank/Mount2/Roller2");
  const float a = RollerAngle(*roller), b = RollerAngle(*gear);
  Frames(30);
  EXPECT_NEAR(std::remainder(RollerAngle(*roller) - a, 360.0f), -36.0f, 2.0f);
  EXPECT_NEAR(std::remainder(RollerAngle(*gear) - b, 360.0f), 36.0f, 2.0f);
}

}  // namespace
}  // namespace wf
