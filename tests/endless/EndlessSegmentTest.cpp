// Segments and their path points on the shipped segment templates: when a segment or a point
// counts as cleared, what a pass runs, and the local path built from a stretch of path points.
#include <gtest/gtest.h>

#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include <set>

#include "endless/EndlessTestSupport.h"
#include "endless/SegmentLocalPathCreator.h"

namespace wf::test {
namespace {

// Each test starts with the game scene open, clones a segment template into it and drives the
// clone by hand: Initialize sets it up, Frames or Seconds lets its own steps run, and Enter fires
// a point's trigger directly, so the rig never has to travel there. The checks then read the clear
// state of the segment or its points. Templates may still be added after the scene is open,
// because a prefab is looked up only when it is cloned.
class EndlessSegment : public EndlessScene {
 protected:
  void SetUp() override {
    EndlessScene::SetUp();
    Open();
  }
  // The index is checked by at(), so a template that loses a point fails the test instead of
  // reading past the list.
  static EndlessBattlePath& Point(EndlessBattleSegment& s, size_t i) { return *s.GetPathList().at(i).Get(); }
};

// The cleared state and its report are separate: isAllKill answers true straight after Initialize,
// while the callback waits for a step and then fires once, however many frames follow.
TEST_F(EndlessSegment, WithoutEnemyGroupsItIsClearedOnItsFirstStep) {
  EndlessBattleSegment* s = Segment("Endless_Seg03");
  int clears = 0;
  s->SetOnClearCallBack([&] { ++clears; });
  s->Initialize(0);
  EXPECT_TRUE(s->isAllKill());
  EXPECT_EQ(clears, 0);  // reported by the segment's own step
  Frames(1);
  EXPECT_EQ(clears, 1);
  Frames(5);
  EXPECT_EQ(clears, 1);
  // An index with no enemy behind it gives null, so callers can probe without asking for the count
  // first.
  EXPECT_EQ(s->GetHuman(0), nullptr);
}

// The enemy stays alive while the whole segment is moved out of view and back, so the changing
// answer can only come from visibility. Three frames follow each move so that visibility is up to
// date before it is read.
TEST_F(EndlessSegment, LivingEnemiesOutOfSightDoNotHoldTheFight) {
  EndlessBattleSegment* s = Segment("Endless_Seg01", 0.0f);  // in front of the rig
  s->Initialize(0);
  Frames(3);
  ASSERT_EQ(s->GetHumanNum(), 1);
  Human* enemy = s->GetHuman(0);
  EXPECT_TRUE(enemy->IsVisible());
  EXPECT_FALSE(s->isAllKill());
  s->transform().SetPosition({0, 0, -60});  // behind the camera
  Frames(3);
  ASSERT_FALSE(enemy->IsBroken());
  EXPECT_FALSE(enemy->IsVisible());
  EXPECT_TRUE(s->isAllKill());
  s->transform().SetPosition({0, 0, 0});
  Frames(3);
  EXPECT_FALSE(s->isAllKill());
  enemy->OnDamage(1);
  // No frame runs between the hit and this check: the answer follows the enemy's state at once.
  EXPECT_TRUE(s->isAllKill());
}

TEST_F(EndlessSegment, ABattleStopWithLivingEnemiesClearsFiveSecondsAfterItWasPassed) {
  EndlessBattleSegment* s = Segment("Endless_Seg02", 0.0f);
  s->Initialize(0);
  EndlessBattlePath& stop = Point(*s, 1);
  ASSERT_EQ(stop.EnterPlayerState(), EnterPlayerState::battleStop);
  ASSERT_TRUE(stop.IsRefPathClear());
  stop.AddCallbackOnTriggerEnter(s, [](Collider&) {});  // as the run does
  Seconds(6.0f);                                        // the timer runs only after the pass
  EXPECT_FALSE(stop.IsPathClear());
  Enter(stop);
  Seconds(4.9f);
  EXPECT_FALSE(stop.IsPathClear());
  Seconds(0.2f);
  EXPECT_TRUE(stop.IsPathClear());
  EXPECT_FALSE(s->isAllKill());     // the enemies are still there
  EXPECT_TRUE(stop.IsPathClear());  // and it stays clear
}

// One kill separates the three cases: a point whose reference is down, a point whose reference
// still stands, and a point with no references, which answers false rather than clear.
TEST_F(EndlessSegment, ABattlePointIsClearedByItsReferencesAlone) {
  EndlessBattleSegment* s = Segment("Endless_Seg07", 0.0f);
  s->Initialize(0);
  Frames(3);
  EndlessBattlePath& first = Point(*s, 0);
  EndlessBattlePath& second = Point(*s, 1);
  EndlessBattlePath& last = Point(*s, 2);
  ASSERT_EQ(first.EnterPlayerState(), EnterPlayerState::battle);
  EXPECT_FALSE(first.IsPathClear());
  s->GetHuman(0)->OnDamage(1);  // the point's own reference
  EXPECT_TRUE(first.IsPathClear());
  EXPECT_FALSE(second.IsPathClear());  // refers to the enemy still standing
  EXPECT_FALSE(s->isAllKill());
  EXPECT_FALSE(last.IsRefPathClear());  // no references: the run asks the whole segment
}

// The repeats cover both a second entry in the same frame and one two frames later. The recorded
// list also fixes the order: enter callbacks run before pass callbacks.
TEST_F(EndlessSegment, EnteringAPassedPointAgainCallsNothing) {
  EndlessBattleSegment* s = Segment("Endless_Seg01");
  s->Initialize(0);
  EndlessBattlePath& p = Point(*s, 0);
  std::vector<std::string> calls;
  p.AddCallbackOnTriggerEnter(s, [&](Collider&) { calls.push_back("enter"); });
  p.AddOnPassCallback(s, [&] { calls.push_back("pass"); });
  EXPECT_FALSE(p.IsPassed());
  Enter(p);
  Enter(p);
  Frames(2);
  Enter(p);
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "pass"}));
  EXPECT_TRUE(p.IsPassed());
}

TEST_F(EndlessSegment, ShippedTemplatesAreSoundAndUseEveryPointKind) {
  // Sets keep distinct values only, so the sizes checked at the end count the kinds in use across
  // all eight templates. Removing the last point of some kind from the templates fails this test.
  std::set<EnterPlayerState> states;
  std::set<EnterLook> looks;
  std::set<ClearLook> clears;
  int templates = 0;
  for (int i = 1; i <= 8; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Endless_Seg%02d", i);
    // Must stop the test here, because Segment dereferences the lookup result unchecked.
    ASSERT_TRUE(db->FindPrefab(name)) << name;
    EndlessBattleSegment* s = Segment(name);
    ++templates;
    EXPECT_EQ(s->CheckTemplate(), std::vector<std::string>{}) << name;
    EXPECT_EQ(s->gameObject().tag(), "Segment") << name;
    for (auto& ref : s->GetPathList()) {
      states.insert(ref->EnterPlayerState());
      looks.insert(ref->EnterLook());
      clears.insert(ref->ClearLook());
    }
  }
  EXPECT_EQ(templates, 8);
  EXPECT_EQ(states.size(), 5u);
  EXPECT_EQ(looks.size(), 4u);
  EXPECT_EQ(clears.size(), 4u);
}

TEST_F(EndlessSegment, ATemplateWithoutPathPointsOrWithBrokenPointsIsReported) {
  AddTemplate("NoPoints", R"({"name": "NoPoints", "components": [{"type": "EndlessBattleSegment"}]})");
  AddTemplate("BadPoint", R"({"name": "BadPoint", "components": [{"type": "EndlessBattleSegment",
      "_pathList": ["P0"], "_nextSegmentPos": ""}], "children": [
      {"name": "P0", "components": [{"type": "EndlessBattlePath", "_enterLook": "look"}]}]})");
  // CheckTemplate works on a clone that was never initialized. The messages are read by position,
  // so their order matters as well as their text.
  auto none = Segment("NoPoints")->CheckTemplate();
  ASSERT_EQ(none.size(), 2u);
  EXPECT_NE(none[0].find("_pathList is empty"), std::string::npos);
  EXPECT_NE(none[1].find("_nextSegmentPos"), std::string::npos);
  auto bad = Segment("BadPoint")->CheckTemplate();
  ASSERT_EQ(bad.size(), 2u);
  EXPECT_NE(bad[0].find("P0: _childTrigger is not set"), std::string::npos);
  EXPECT_NE(bad[1].find("_lookPos is not set"), std::string::npos);
}

// A five-point segment whose local path creator takes a stretch of the points.
TEST_F(EndlessSegment, TheLocalPathTakesItsRangeOfPathPoints) {
  // The range runs from _refPathMin up to but not including _refPathMax, and a maximum of zero or
  // less counts back from the end. With five points, -1 ends before index 4 and gives 0 to 3, 0
  // ends before index 5, and 2 with 4 gives 2 and 3. Reversal is applied to the chosen stretch.
  struct Case {
    // Spliced into the component's JSON after another field, so a non-empty value has to begin
    // with a comma.
    const char* fields;
    std::vector<float> zs;  // the z of each way-point, in order
  } cases[] = {
      {"", {0, 1, 2, 3}},  // defaults (0, -1): all but the last
      {R"(, "_refPathMin": 1, "_refPathMax": 0)", {1, 2, 3, 4}},
      {R"(, "_refPathMin": 1, "_refPathMax": 0, "_isReverth": true)", {4, 3, 2, 1}},
      {R"(, "_refPathMin": 2, "_refPathMax": 4, "_shiftPosY": 0.5)", {2, 3}},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string points, list;
    for (int i = 0; i < 5; ++i) {
      // Point i sits at local z = i, so a way-point's z tells which point it came from.
      points += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                R"(", "transform": {"position": [0, 0, )" + std::to_string(i) +
                R"(]}, "components": [{"type": "EndlessBattlePath"}]})";
      list += std::string(i ? "," : "") + "\"P" + std::to_string(i) + "\"";
    }
    // Every case needs its own template name, as all of them go into the same asset database.
    const std::string name = "Local" + std::to_string(n++);
    AddTemplate(name, R"({"name": "L", "components": [{"type": "EndlessBattleSegment", "_pathList": [)" + list +
                          R"(]}], "children": [)" + points +
                          R"(, {"name": "Mover", "transform": {"position": [3, 0, 0]},
        "components": [{"type": "WaypointPath"}, {"type": "SegmentLocalPathCreator", "_movePath": "Mover",
        "_segment": ""  )" +
                          c.fields + "}]}]}");
    // The offset of 10 tells world from local positions: point 2 must come out at z = 12.
    EndlessBattleSegment* s = Segment(name, 10.0f);
    auto* creator = s->gameObject().GetComponentInChildren<SegmentLocalPathCreator>();
    EXPECT_FALSE(creator->IsInit());
    // Initializing the segment also builds the path of the creator below it; the test never calls
    // the creator itself.
    s->Initialize(0);
    ASSERT_TRUE(creator->IsInit()) << c.fields;
    auto* path = creator->gameObject().GetComponent<WaypointPath>();
    // Guards the indexing below, which would run past a path that came out too short.
    ASSERT_EQ(path->waypointCount(), c.zs.size()) << c.fields;
    const float shift = std::string(c.fields).find("_shiftPosY") != std::string::npos ? 0.5f : 0.0f;
    for (size_t i = 0; i < c.zs.size(); ++i) {
      EXPECT_NEAR(path->waypoints()[i].position.z, 10.0f + c.zs[i], 1e-4f) << c.fields << " point " << i;
      EXPECT_NEAR(path->waypoints()[i].position.y, shift, 1e-4f);
    }
    // The mover starts at x = 3 under a segment at z = 10, yet must end at the origin, where
    // way-points stored relative to it equal world positions.
    EXPECT_NEAR(glm::length(creator->transform().position()), 0.0f, 1e-5f);  // world positions
  }
}

}  // namespace
}  // namespace wf::test
