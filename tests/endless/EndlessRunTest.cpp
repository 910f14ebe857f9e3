// The run manager: segments cloned in list order along the player's path, deleted behind the
// player, and the rig's state and look set as it passes path points and wins fights.
#include <gtest/gtest.h>

#include "bodies/Human.h"
#include "endless/EndlessTestSupport.h"
#include "platform/paths/PathCart.h"
#include "platform/render/MeshRenderer.h"
#include "stages/GameStage.h"

namespace wf::test {
namespace {

// A segment template of n path points `step` apart along z, the next one attached after them.
std::string SegmentJson(const std::string& name, int n, float step) {
  std::string points, list;
  for (int i = 0; i < n; ++i) {
    points += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
              R"(", "layer": "PlayerPass", "transform": {"position": [0, 0, )" + std::to_string(step * (i + 1)) +
              R"(]}, "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 0.5]},
              {"type": "ChildTrigger"}, {"type": "EndlessBattlePath", "_childTrigger": "P)" +
              std::to_string(i) + R"("}]})";
    list += std::string(i ? "," : "") + "\"P" + std::to_string(i) + "\"";
  }
  return R"({"name": ")" + name + R"(", "tag": "Segment", "components": [{"type": "EndlessBattleSegment",
      "_pathList": [)" +
         list + R"(], "_nextSegmentPos": "Next"}], "children": [)" + points +
         R"(, {"name": "Next", "transform": {"position": [0, 0, )" + std::to_string(step * (n + 1)) + "]}}]}";
}

std::string StageJson(const std::string& templates) {
  return R"({"name": "TestEndless", "components": [{"type": "GameStage", "_stageId": "test"},
      {"type": "EndlessBattleSubManager", "_stage": "", "_stagePrefabs": [)" +
         templates + R"(],
       "_ground": "Ground", "_segmentCreateHead": "Head", "_playerMovePath": "Path"}],
    "children": [{"name": "Path", "components": [{"type": "WaypointPath", "waypoints": [{"position": [0, 0, 0]},
                  {"position": [0, 0, 1]}]}]},
                 {"name": "Head", "transform": {"position": [0, 0, 2]}},
                 {"name": "Ground", "transform": {"rotation": [10, 0, 0]}}]})";
}

class EndlessRun : public EndlessScene {
 protected:
  void SetUp() override {
    EndlessScene::SetUp();
    AddTemplate("Two", SegmentJson("Two", 2, 1.0f));
    AddTemplate("Long", SegmentJson("Long", 3, 10.0f));
  }
  EndlessBattleSubManager* StartRun(const std::string& templates) {
    AddTemplate("TestEndless", StageJson(templates));
    Open();
    GameObject* obj = world->Instantiate(*db->FindPrefab("TestEndless"));
    obj->GetComponent<GameStage>()->Initialize();
    return obj->GetComponent<EndlessBattleSubManager>();
  }
  std::vector<std::string> Names(EndlessBattleSubManager& run) const {
    std::vector<std::string> names;
    for (auto& s : run.segmentList()) names.push_back(s->gameObject().name());
    return names;
  }
  EndlessBattlePath& Point(EndlessBattleSubManager& run, size_t segment, size_t point) {
    return *run.segmentList().at(segment)->GetPathList().at(point).Get();
  }
};

TEST_F(EndlessRun, OneTemplateRepeatsAndEveryCloneStartsANewLap) {
  EndlessBattleSubManager* run = StartRun(R"("Two")");
  auto names = Names(*run);
  ASSERT_EQ(names.size(), 10u);  // short segments: set-up makes the most it may
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "Two_" + std::to_string(i + 1));
  EXPECT_EQ(run->laps(), 10);
  EXPECT_EQ(Point(*run, 1, 1).gameObject().name(), "Two_2_1");
  // The rig's path: its own place, the designed start laid out from the rig, two points per segment.
  WaypointPath* path = run->playerMovePath();
  ASSERT_EQ(path->waypointCount(), 2u + 20u);
  const glm::vec3 init = Rig()->GetInitPos();
  EXPECT_NEAR(glm::length(path->waypoints()[1].position - (glm::vec3(0, 0, 1) + init)), 0.0f, 1e-4f);
  EXPECT_NEAR(path->waypoints()[2].position.y, init.y, 1e-4f);  // path points at eye height
  EXPECT_EQ(Rig()->GetMovePath()->path(), path);
  Frames(2);  // the first step adds one more
  EXPECT_EQ(run->segmentList().size(), 11u);
}

TEST_F(EndlessRun, SetUpStopsAtThreeSegmentsOnceThePathIsLongEnough) {
  EndlessBattleSubManager* run = StartRun(R"("Long")");
  EXPECT_EQ(run->segmentList().size(), 3u);
  EXPECT_GT(run->playerMovePath()->length(), 60.0f);
}

TEST_F(EndlessRun, TemplatesAreClonedInListOrderCyclically) {
  EndlessBattleSubManager* run = StartRun(R"("Two", "Long")");
  auto names = Names(*run);
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "Two_0");
  EXPECT_EQ(names[1], "Long_1");
  EXPECT_EQ(names[2], "Two_1");
  EXPECT_EQ(names[3], "Long_2");
}

TEST_F(EndlessRun, TheFourthSegmentsFirstPointDeletesTheOldestAndTheDistanceGoesOn) {
  EndlessBattleSubManager* run = StartRun(R"("Two")");
  Frames(2);
  const size_t live = run->segmentList().size();
  PathCart* cart = Rig()->GetMovePath();
  cart->SetPosition(12.0f);
  Frames(1);
  Enter(Point(*run, 2, 0));  // 2 + 2 path points: not yet
  Enter(Point(*run, 3, 1));  // not a first point
  EXPECT_EQ(run->segmentList().size(), live);
  const size_t points = run->playerMovePath()->waypointCount();
  const float travelled = cart->position() + GameDataManager::GetPlayerMoveLength();
  const glm::vec3 where = run->playerMovePath()->EvaluatePosition(cart->position());
  EndlessBattleSegment* oldest = run->segmentList().front().Get();
  Enter(Point(*run, 3, 0));  // 2 + 2 + 2 > 4
  EXPECT_EQ(run->segmentList().size(), live - 1);
  EXPECT_TRUE(oldest->IsDestroyWait());
  // The designed start goes with the oldest segment's points, the first time only.
  EXPECT_EQ(run->playerMovePath()->waypointCount(), points - 2 - 2);
  EXPECT_NEAR(cart->position() + GameDataManager::GetPlayerMoveLength(), travelled, 1e-3f);
  EXPECT_NEAR(glm::length(run->playerMovePath()->EvaluatePosition(cart->position()) - where), 0.0f, 0.05f);
  Frames(2);
  EXPECT_EQ(run->segmentList().size(), live);  // one made ahead on the next step
  std::vector<EndlessBattleSegment*> all;
  world->FindComponents(all);
  EXPECT_EQ(std::count(all.begin(), all.end(), oldest), 0);  // removed on its own step
  Enter(Point(*run, 3, 0));  // the next first point: the second deletion takes two points only
  EXPECT_EQ(run->playerMovePath()->waypointCount(), points - 2 - 2);
}

class EndlessRunLooks : public EndlessRun {
 protected:
  // A run over the shipped templates with the game state given.
  EndlessBattleSubManager* Start(
      GameState state, const std::string& templates = R"("Endless_Seg01", "Endless_Seg02", "Endless_Seg03")") {
    EndlessBattleSubManager* run = StartRun(templates);
    GameDataManager::SetGameState(state);
    Rig()->SetState(PlayerState::move);
    Frames(3);
    return run;
  }
  Transform* LookParent() { return Rig()->GetLookAtTransform()->parent(); }
};

TEST_F(EndlessRunLooks, ABattlePointSlowsTheRigAndLooksAtItsPointUntilTheFightIsWon) {
  EndlessBattleSubManager* run = Start(GameState::main);
  EndlessBattlePath& battle = Point(*run, 0, 1);
  ASSERT_EQ(battle.EnterPlayerState(), EnterPlayerState::battle);
  Enter(battle);
  EXPECT_EQ(Rig()->State(), PlayerState::battle);
  EXPECT_EQ(LookParent(), battle.GetLookPos());
  Frames(2);
  EXPECT_EQ(Rig()->State(), PlayerState::battle);  // the enemy stands
  run->segmentList()[0]->GetHuman(0)->OnDamage(1);
  Frames(1);
  EXPECT_EQ(Rig()->State(), PlayerState::move);
  EXPECT_EQ(LookParent(), &Rig()->transform());  // clear look "front": the rig's own point
  EXPECT_FALSE(run->newPath());
}

TEST_F(EndlessRunLooks, ABattlePointInASegmentWithoutLivingEnemiesLeavesTheRigMoving) {
  EndlessBattleSubManager* run = Start(GameState::main);
  run->segmentList()[0]->GetHuman(0)->OnDamage(1);
  Enter(Point(*run, 0, 1));
  EXPECT_EQ(Rig()->State(), PlayerState::move);
}

TEST_F(EndlessRunLooks, AClearLookAtThePointIsUsedWhenTheFightIsWon) {
  EndlessBattleSubManager* run = Start(GameState::main, R"("Endless_Seg04", "Endless_Seg01")");
  EndlessBattleSegment* ambush = run->segmentList()[0].Get();
  EndlessBattlePath& stop = Point(*run, 0, 1);  // battleStop, looks at its point, refers to Hub2
  ASSERT_EQ(stop.ClearLook(), ClearLook::look);
  Enter(Point(*run, 0, 0));
  Enter(stop);
  EXPECT_EQ(Rig()->State(), PlayerState::battleStop);
  Rig()->SetLookAtTarget(nullptr, false);  // something else took the look meanwhile
  ASSERT_NE(ambush->GetHuman(2), nullptr);
  ambush->GetHuman(2)->OnDamage(1);
  Frames(1);
  EXPECT_EQ(Rig()->State(), PlayerState::move);
  EXPECT_EQ(LookParent(), stop.GetLookPos());
}

TEST_F(EndlessRunLooks, BeforeTheFirstTapPassingChangesLooksButNoRigState) {
  EndlessBattleSubManager* run = Start(GameState::startWait);
  EndlessBattlePath& battle = Point(*run, 0, 1);
  Enter(battle);
  EXPECT_EQ(Rig()->State(), PlayerState::move);
  EXPECT_EQ(LookParent(), battle.GetLookPos());
  EXPECT_EQ(run->currentSegment(), run->segmentList()[0].Get());
  EXPECT_EQ(run->lastThroughPath(), &battle);
}

TEST_F(EndlessRun, TheGroundFollowsThePlayerAheadAndUnderIt) {
  EndlessBattleSubManager* run = StartRun(R"("Two")");
  Frames(1);
  Transform& rig = Rig()->transform();
  std::vector<Transform*> grounds;
  for (Transform* t : run->transform().children())
    if (t->gameObject().name() == "Ground") grounds.push_back(t);
  ASSERT_EQ(grounds.size(), 1u);
  const glm::vec3 p = rig.position(), f = rig.forward();
  EXPECT_NEAR(grounds[0]->position().x, p.x + 30 * f.x, 1e-3f);
  EXPECT_NEAR(grounds[0]->position().y, -10.0f, 1e-3f);
  EXPECT_NEAR(grounds[0]->position().z, p.z + 30 * f.z, 1e-3f);
  EXPECT_NEAR(grounds[0]->eulerAngles().x, 10.0f, 1e-2f);
}

TEST_F(EndlessRun, AnEmptyTemplateListIsOneClearErrorAndNothingIsMade) {
  std::string log = CaptureLog([&] {
    EndlessBattleSubManager* run = StartRun("");
    Frames(3);
    EXPECT_TRUE(run->segmentList().empty());
  });
  EXPECT_NE(log.find("_stagePrefabs is empty"), std::string::npos) << log;
  EXPECT_TRUE(EndlessBattleSubManager::IsUnavailable());
}

// The endless stage of the scene turns out unusable when the mode is entered: one line, back to
// the stages on the next step, and the button no longer offers the mode.
TEST_F(EndlessRun, AnUnusableEndlessStageReturnsToTheStagesAndHidesTheButton) {
  AddTemplate("Endless_Stage", StageJson(""));  // replaces the shipped one before the scene opens
  StoreEndlessReady(3);
  Open();
  Seconds(1.0f);
  ASSERT_TRUE(Button()->IsShow());
  std::string log = CaptureLog([&] {
    GameDataManager::InGameMainEvent()->ChangeGameMode(GameMode::endlessBattle);
    Frames(3);
  });
  EXPECT_EQ(GameDataManager::GetGameMode(), GameMode::main);
  size_t lines = 0;
  for (size_t at = 0; (at = log.find("[error]", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 1u) << log;
  GameDataManager::AddEndlessLife(0);  // a refresh
  EXPECT_FALSE(Button()->IsShow());
  EXPECT_EQ(store.GetInt("endlessLife", -1), 3);
}

}  // namespace
}  // namespace wf::test

namespace wf::test {
namespace {

// Minutes of running on the shipped segments: segments come and go, the live count stays as it
// was after the first step, and nothing of the removed ones is kept in the hub's registry.
TEST_F(EndlessScene, ALongRunKeepsTheSegmentCountAndDropsWhatWasRemoved) {
  StoreEndlessReady(3);
  Open();
  GameDataManager::InGameMainEvent()->ChangeGameMode(GameMode::endlessBattle);
  Frames(2);
  Tap({270, 600});
  ASSERT_EQ(GameDataManager::GetGameState(), GameState::main);
  Frames(2);
  const size_t live = Run()->segmentList().size();
  const int createdBefore = Run()->newSegmentNo();
  size_t mostEntries = 0, mostLive = 0;
  float lastDistance = 0;
  for (int second = 0; second < 250; ++second) {
    // A perfect player: every enemy of the live segments goes down before it can strike.
    for (const Ref<EndlessBattleSegment>& segment : Run()->segmentList())
      for (int i = 0; i < segment->GetHumanNum(); ++i)
        if (Human* h = segment->GetHuman(i); h && !h->IsBroken()) h->OnDamage(1);
    Seconds(1.0f);
    ASSERT_EQ(GameDataManager::GetGameState(), GameState::main) << second;
    EXPECT_EQ(Run()->segmentList().size(), live) << second;
    mostEntries = std::max(mostEntries, GameDataManager::CatchableEntryCount());
    mostLive = std::max(mostLive, GameDataManager::CatchableCount());
    const float distance = igm->EndlessBattleLastScore();
    EXPECT_GE(distance, lastDistance - 1e-3f) << second;  // the score never jumps back
    lastDistance = distance;
  }
  EXPECT_GE(Run()->newSegmentNo() - createdBefore, 8);
  EXPECT_LE(mostEntries, 2 * mostLive + 64) << mostLive;
  EXPECT_LE(Run()->playerMovePath()->waypointCount(), 40u);
}

}  // namespace
}  // namespace wf::test

namespace wf::test {
namespace {

// Each pass through the template list dresses its segments in the next lap's colours and set
// piece, so the second lap does not look like the first.
TEST_F(EndlessRun, EachLapDressesItsSegmentsDifferently) {
  EndlessBattleSubManager* run = StartRun(R"("Endless_Seg03")");  // one template: a lap per clone
  ASSERT_GE(run->segmentList().size(), 4u);
  std::vector<const Material*> roads;
  std::vector<std::string> pieces;
  for (size_t i = 0; i < 4; ++i) {
    GameObject& s = run->segmentList()[i]->gameObject();
    roads.push_back(s.transform().Find("Road")->gameObject().GetComponent<MeshRenderer>()->sharedMaterial().get());
    std::string shown;
    for (Transform* piece : s.transform().Find("SetPieces")->children())
      if (piece->gameObject().activeSelf()) shown += piece->gameObject().name();
    pieces.push_back(shown);
  }
  EXPECT_NE(roads[0], roads[1]);
  EXPECT_NE(roads[1], roads[2]);
  EXPECT_EQ(roads[0], roads[3]);  // three looks, then round again
  EXPECT_EQ(pieces, (std::vector<std::string>{"Lap0", "Lap1", "Lap2", "Lap0"}));
}

}  // namespace
}  // namespace wf::test

namespace wf::test {
namespace {

// A template with a broken path point is named once, however often it is cloned; the run goes
// on over the points that work.
TEST_F(EndlessRun, AFaultyTemplateIsReportedOnceAndTheRunGoesOn) {
  AddTemplate("Faulty", R"({"name": "Faulty", "components": [{"type": "EndlessBattleSegment",
      "_pathList": ["P0", "P1"], "_nextSegmentPos": "Next"}], "children": [
      {"name": "P0", "transform": {"position": [0, 0, 1]}, "components": [{"type": "EndlessBattlePath", "_clearLook": "look"}]},
      {"name": "P1", "transform": {"position": [0, 0, 2]}, "components": [{"type": "EndlessBattlePath"}]},
      {"name": "Next", "transform": {"position": [0, 0, 3]}}]})");
  EndlessBattleSubManager* run = nullptr;
  std::string log = CaptureLog([&] {
    run = StartRun(R"("Faulty", "Two")");
    Frames(3);
  });
  size_t lines = 0;
  for (size_t at = 0; (at = log.find("template \"Faulty\"", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 3u) << log;  // two points without a trigger, one look without a target
  EXPECT_NE(log.find("P0: _childTrigger is not set"), std::string::npos) << log;
  EXPECT_GE(run->segmentList().size(), 4u);  // cloned again and again, named once
  EXPECT_EQ(run->playerMovePath()->waypointCount(), 2u + 2u * run->segmentList().size());
}

}  // namespace
}  // namespace wf::test
