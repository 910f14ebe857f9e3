// The stage root: clear detection, the shared gimmick-kill flag, the look-at point it creates,
// and the initialise list through which sub-managers and event triggers start.
#include <gtest/gtest.h>

#include "foundation/GameDataManager.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/EventTrigger.h"
#include "stages/GameStage.h"
#include "stages/StageSubManager.h"
#include "stages/StageTestSupport.h"

namespace wf {
namespace {

// A sub-manager that counts its hooks and owns one long tween.
class CountingSubManager : public StageSubManager {
  WF_COMPONENT(CountingSubManager)

 public:
  // Static because the component is built from a template and destroyed with its stage, while the
  // tests still read the counts afterwards.
  static inline int awakes = 0, inits = 0, disables = 0, updates = 0;
  static inline bool sawInitializedStage = false;
  static inline TweenHandle tween;

 protected:
  void AwakeUnique() override { ++awakes; }
  void InitializeUnique() override {
    ++inits;
    // Sampled inside the hook: a check after Initialize returns could not tell whether the stage
    // already counted as initialised when its sub-managers started.
    sawInitializedStage = stage() && stage()->IsInitialize();
    float v = 0;
    // Long enough to be still running when the test ends a few frames later, so an inactive handle
    // means it was stopped, not finished. The callback writes only to its own copy of v.
    tween = world().GetSystem<TweenScheduler>()->Float(0, 1, 100, [v](float) mutable { v = 1; });
    _tweenList.push_back(tween);
  }
  void UpdateUnique() override { ++updates; }
  void OnDisableUnique() override { ++disables; }
};
// The inherited fields are what let a template set "_stage" on this type.
void CountingSubManager::Describe(ComponentFields<CountingSubManager>& f) { f.Inherit<StageSubManager>(); }
WF_REGISTER_COMPONENT(CountingSubManager)

class GameStageTest : public test::StageWorldTest {
 protected:
  void SetUp() override {
    test::StageWorldTest::SetUp();
    // Statics outlive the fixture, so counts from an earlier test would break the exact
    // expectations. The tween handle needs no reset, as it is read only after InitializeUnique has
    // assigned it.
    CountingSubManager::awakes = CountingSubManager::inits = 0;
    CountingSubManager::disables = CountingSubManager::updates = 0;
    CountingSubManager::sawInitializedStage = false;
  }
};

TEST_F(GameStageTest, NoTargetsClearsOnceInTheFirstFrameAfterInitialize) {
  AddStage("S", "s");
  GameObject* obj = Build("S");
  auto* stage = obj->GetComponent<GameStage>();
  int clears = 0;
  stage->SetOnClearCallBack([&] { ++clears; });
  Frame(2);
  EXPECT_EQ(clears, 0);  // not initialised: no detection
  stage->Initialize();
  EXPECT_EQ(clears, 0);  // reported in a frame update, not inside Initialize
  Frame();
  EXPECT_EQ(clears, 1);
  Frame(3);
  EXPECT_EQ(clears, 1);
  EXPECT_TRUE(stage->IsClear());
  EXPECT_EQ(stage->GetHumanNum(), 0);
  // With no targets, index 0 is already out of range and must give null.
  EXPECT_EQ(stage->GetHuman(0), nullptr);
}

TEST_F(GameStageTest, GimmickKillNeedsTheStageMarkAndTheStoredFlag) {
  // The shared flag needs a marked stage and a stored value of exactly 1: the last case stores 2
  // and expects false, so any non-zero value will not do.
  struct Case {
    bool marked;
    int stored;  // -1: not stored (default 1)
    bool expect;
  } cases[] = {{true, -1, true}, {true, 1, true}, {true, 0, false}, {false, 1, false}, {true, 2, false}};
  int n = 0;
  for (auto& c : cases) {
    std::string name = std::to_string(n++);
    name.insert(name.begin(), 'G');
    std::string text = R"({"components": [{"type": "GameStage", "_isGimmickKill": )";
    text.append(c.marked ? "true" : "false").append("}]}");
    AddTemplate(name, text);
    // Deleted rather than left alone, so this case does not depend on what an earlier one stored.
    if (c.stored < 0)
      store.DeleteKey("Gimmick_Kill");
    else
      store.SetInt("Gimmick_Kill", c.stored);
    // Start from the opposite value, so that Initialize has to write the flag in both directions:
    // for {true, 0} it starts true and must end false.
    GameDataManager::SetGimmickKill(!c.expect);
    auto* stage = Build(name)->GetComponent<GameStage>();
    stage->Initialize();
    EXPECT_EQ(GameDataManager::IsGimmickKill(), c.expect) << name;
    // The stage's own getter reports the mark alone: for {true, 0} it stays true while the shared
    // flag is false.
    EXPECT_EQ(stage->IsGimmickKill(), c.marked);
  }
}

TEST_F(GameStageTest, MissingLookAtTargetIsMadeAboveTheStageOrigin) {
  AddStage("S", "s");
  GameObject* obj = Build("S");
  // Moved off the origin before Initialize, so a look-at point placed relative to the world
  // instead of the stage would fail on x and z.
  obj->transform().SetPosition(glm::vec3(2, 0, 3));
  auto* stage = obj->GetComponent<GameStage>();
  stage->Initialize();
  Transform* look = stage->lookAtTarget();
  ASSERT_TRUE(look);
  EXPECT_EQ(look->parent(), &obj->transform());
  glm::vec3 p = look->position();
  EXPECT_FLOAT_EQ(p.x, 2.0f);
  EXPECT_FLOAT_EQ(p.y, 1.8f);
  EXPECT_FLOAT_EQ(p.z, 3.0f);
}

TEST_F(GameStageTest, DesignerLookAtTargetIsKept) {
  AddTemplate("S", R"({"components": [{"type": "GameStage", "_lookAtTarget": "Look"}],
      "children": [{"name": "Look", "transform": {"position": [0, 1, 4]}}]})");
  auto* stage = Build("S")->GetComponent<GameStage>();
  stage->Initialize();
  ASSERT_TRUE(stage->lookAtTarget());
  EXPECT_EQ(stage->lookAtTarget()->gameObject().name(), "Look");
}

TEST_F(GameStageTest, SubManagersAndTriggersRunOnceWithTheStageAndLoseTheirTweensWithIt) {
  AddTemplate("S", R"({"components": [{"type": "GameStage"}], "children": [
      {"name": "Rules", "components": [{"type": "CountingSubManager", "_stage": ""}]},
      {"name": "Trigger", "components": [{"type": "EventTrigger", "_iInitializer": ""}]}]})");
  GameObject* obj = Build("S");
  auto* stage = obj->GetComponent<GameStage>();
  EXPECT_EQ(CountingSubManager::awakes, 1);
  EXPECT_EQ(CountingSubManager::inits, 0);
  int fired = 0;
  auto* trigger = world.Find("S/Trigger")->GetComponent<EventTrigger>();
  trigger->AddOnEventTrigger(nullptr, [&] { ++fired; });
  stage->Initialize();
  // The second call must change nothing; running the list again would make inits and fired 2.
  stage->Initialize();
  EXPECT_EQ(CountingSubManager::inits, 1);
  EXPECT_TRUE(CountingSubManager::sawInitializedStage);
  EXPECT_EQ(fired, 1);
  // The list was emptied: a late registration never runs.
  int late = 0;
  stage->AddOnInitialize([&] { ++late; });
  stage->Initialize();
  EXPECT_EQ(late, 0);
  Frame(2);
  EXPECT_GE(CountingSubManager::updates, 1);
  EXPECT_TRUE(CountingSubManager::tween.IsActive());
  // Destroy only requests the removal; the next frame carries it out, so the checks come after it.
  world.Destroy(obj);
  Frame();
  EXPECT_EQ(CountingSubManager::disables, 1);
  EXPECT_FALSE(CountingSubManager::tween.IsActive());
}

}  // namespace
}  // namespace wf
