// The stage list: which bundle the stored "Level_Bundle" picks, which stage the stored stage
// number loads, the endless slot, one-time start, bundle reset and tear-down.
#include <gtest/gtest.h>

#include "foundation/InGameMainEventManager.h"
#include "platform/log/Log.h"
#include "stages/GameStage.h"
#include "stages/StageManager.h"
#include "stages/StageTestSupport.h"

namespace wf {
namespace {

// Records the tear-down notices the stage manager sends.
class EventRecorder : public Behaviour, public InGameMainEventManager {
 public:
  std::vector<std::string> destroyed;
  void BeforeObjDestroy(Transform& obj, const std::string& tag) override {
    destroyed.push_back(obj.gameObject().name() + ":" + tag);
  }
};

class StageManagerTest : public test::StageWorldTest {
 protected:
  void SetUp() override {
    test::StageWorldTest::SetUp();
    // Three bundles: a0 a1 a2 | b0 b1 | c0; endless e0 e1.
    for (const char* n : {"a0", "a1", "a2", "b0", "b1", "c0", "e0", "e1"}) AddStage(n, n);
    AddTemplate("Manager", R"({"components": [{"type": "StageManager",
      "_levelBundleList": [{"list": ["a0", "a1", "a2"]}, {"list": ["b0", "b1"]}, {"list": ["c0"]}],
      "_endlessBattleList": ["e0", "e1"]}]})");
    managerObj = Build("Manager");
    manager = managerObj->GetComponent<StageManager>();
  }
  std::string CurrentId() const {
    GameStage* s = manager->GetCurrentStage();
    return s ? s->GetStageId() : "none";
  }
  int StagesUnderManager() const {
    int n = 0;
    for (auto& c : managerObj->childObjects())
      if (c->GetComponent<GameStage>() && !c->IsDestroyRequested()) ++n;
    return n;
  }

  GameObject* managerObj = nullptr;
  StageManager* manager = nullptr;
};

TEST_F(StageManagerTest, StoredBundleAndStageNumberPickTheTemplate) {
  struct Case {
    int bundle, stage;
    const char* id;
    bool logged;
  } cases[] = {
      {0, 0, "a0", false},                                            // fresh install
      {0, 7, "a1", false},                                            // 7 mod 3: the list repeats in order
      {1, 3, "b1", false},  {2, 5, "c0", false}, {3, 1, "a1", true},  // out of range: logged, bundle 0
      {-1, 2, "a2", false},  // no stored data gives this: taken as bundle 0
  };
  for (auto& c : cases) {
    store.SetInt("Level_Bundle", c.bundle);
    store.SetInt("currentStage", c.stage);
    manager->DeleteStage();
    std::string log = test::CaptureLog([&] { manager->ResetStageBundle(); });
    manager->StageLoad();
    EXPECT_EQ(CurrentId(), c.id) << c.bundle << "/" << c.stage;
    std::string line = "レベルバンドルの値が異常かもです。：" + std::to_string(c.bundle) + ", 3";
    EXPECT_EQ(log.find(line) != std::string::npos, c.logged) << log;
    EXPECT_EQ(GameDataManager::GetStage(), manager->GetCurrentStage());
    Frame();
  }
}

TEST_F(StageManagerTest, InitializeTwiceLoadsOneStageParentedAtTheOrigin) {
  managerObj->transform().SetPosition(glm::vec3(5, 0, 0));
  manager->Iniiialize();
  manager->Iniiialize();
  EXPECT_TRUE(manager->IsInitialize());
  EXPECT_EQ(StagesUnderManager(), 1);
  GameStage* s = manager->GetCurrentStage();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->IsInitialize());
  // Cloned at the world origin and re-parented keeping that pose.
  EXPECT_FLOAT_EQ(s->transform().position().x, 0.0f);
  EXPECT_EQ(s->transform().parent(), &managerObj->transform());
}

TEST_F(StageManagerTest, EndlessModeLoadsTheFirstEndlessStageWithoutClearCallback) {
  int clears = 0;
  manager->SetOnClearCallBack([&] { ++clears; });
  GameDataManager::SetGameMode(GameMode::endlessBattle);
  store.SetInt("currentStage", 4);
  manager->Iniiialize();
  EXPECT_EQ(CurrentId(), "e0");
  Frame(3);  // a stage without targets clears at once, but nobody is told
  EXPECT_EQ(clears, 0);
  EXPECT_TRUE(manager->GetCurrentStage()->IsClear());
}

TEST_F(StageManagerTest, MainModeClearReachesTheInstalledHandlerOnce) {
  int clears = 0;
  manager->Iniiialize();
  manager->SetOnClearCallBack([&] { ++clears; });  // installed after the load, before the clear
  Frame(5);
  EXPECT_EQ(clears, 1);
}

TEST_F(StageManagerTest, AStageReplacedInTheSameFrameDoesNotReportItsClear) {
  int clears = 0;
  manager->Iniiialize();
  manager->SetOnClearCallBack([&] { ++clears; });
  GameStage* old = manager->GetCurrentStage();
  // An undo: the stage goes and the same stage number loads again; the old stage still gets its
  // step in this frame (it is only deleted at the frame's end) and finds no target left.
  manager->DeleteStage();
  manager->StageLoad();
  old->Update();
  EXPECT_EQ(clears, 0) << "a replaced stage must not clear the one that follows it";
  Frame(3);
  EXPECT_EQ(clears, 1) << "the stage in play clears";
}

TEST_F(StageManagerTest, ClearWithoutHandlerIsSilent) {
  manager->Iniiialize();
  Frame(2);
  EXPECT_TRUE(manager->GetCurrentStage()->IsClear());
}

TEST_F(StageManagerTest, ResetStageBundleTakesEffectAtTheNextLoad) {
  manager->Iniiialize();
  EXPECT_EQ(CurrentId(), "a0");
  store.SetInt("Level_Bundle", 1);
  manager->ResetStageBundle();
  EXPECT_EQ(CurrentId(), "a0");
  EXPECT_EQ(manager->GetEnableGameStageList().size(), 2u);
  manager->DeleteStage();
  manager->StageLoad();
  EXPECT_EQ(CurrentId(), "b0");
}

TEST_F(StageManagerTest, DeleteStageNotifiesThenDestroysAndReadsAsNone) {
  GameObject* rec = world.CreateObject("events");
  auto* events = rec->AddComponent<EventRecorder>();
  GameDataManager::SetInGameMainEventManager(events);
  manager->Iniiialize();
  manager->GetCurrentStage()->gameObject().SetTag("Stage");
  manager->DeleteStage();
  manager->DeleteStage();  // a second call in the same frame sends nothing more
  ASSERT_EQ(events->destroyed.size(), 1u);
  EXPECT_EQ(events->destroyed[0], "a0:Stage");
  Frame();
  EXPECT_EQ(manager->GetCurrentStage(), nullptr);
  EXPECT_EQ(StagesUnderManager(), 0);
  manager->DeleteStage();  // nothing in play: no notice
  EXPECT_EQ(events->destroyed.size(), 1u);
}

TEST_F(StageManagerTest, StageLoadAloneKeepsThePreviousStage) {
  manager->Iniiialize();
  manager->StageLoad();
  EXPECT_EQ(StagesUnderManager(), 2);
}

}  // namespace
}  // namespace wf
