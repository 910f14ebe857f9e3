// Scenarios on the game's own scene, with the systems the game runs with (headless), driven
// through the pointer: the first touch of a stage on an enemy, a slam that kills and clears,
// and the undo button.
#include <gtest/gtest.h>

#include <memory>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"
#include "stages/GameStage.h"
#include "stages/StageManager.h"
#include "support/GameScene.h"
#include "ui/CustomButton.h"
#include "ui/InGameUIManager.h"
#include "web/InGameManager.h"

namespace wf::test {
namespace {

class GameSceneScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    BeginStore(store);
    StoreFreshStart(store);
    db = LoadShippedAssets();
    world = std::make_unique<World>(db.get());
    input = &AddGameSystems(*world, store);
    // Start-up, the stage-start invincibility, the enemy settles.
    ASSERT_NO_FATAL_FAILURE(OpenGameScene(*world, FramesIn(0.5f), igm));
  }
  void TearDown() override {
    world.reset();
    EndStore();
  }

  void Frames(int n) { StepFrames(*world, n); }
  void Seconds(float s) { Frames(FramesIn(s)); }
  GameStage* Stage() const { return igm->GetStageManager()->GetCurrentStage(); }
  Human* LiveTarget() const {
    std::vector<Human*> humans;
    world->FindComponents(humans);
    for (Human* h : humans)
      if (!h->IsBroken()) return h;
    return nullptr;
  }
  glm::vec2 OnScreen(const Transform& t) const {
    glm::vec3 p = Camera::Main(*world)->WorldToScreenPoint(t.position());
    return {p.x, p.y};
  }
  // Catches the live target's body, lifts it, slams it into the floor and lets go.
  void Slam() {
    Human* human = LiveTarget();
    ASSERT_NE(human, nullptr);
    HumanChild* body = human->GetParts(HumanParts::body);
    ASSERT_NE(body, nullptr);
    glm::vec2 p = OnScreen(body->transform());
    input->Feed({PointerAction::Down, p.x, p.y});
    Frames(1);
    ASSERT_TRUE(igm->IsCatch());
    for (int i = 0; i < 30; ++i) {
      p.y += 15;
      input->Feed({PointerAction::Move, p.x, p.y});
      Frames(1);
    }
    Frames(15);
    for (int i = 0; i < 9; ++i) {
      p.y -= 80;
      input->Feed({PointerAction::Move, p.x, p.y});
      Frames(1);
    }
    input->Feed({PointerAction::Up, p.x, p.y});
    Seconds(1.0f);
  }

  SettingsStore store{""};
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
  PointerInput* input = nullptr;
  InGameManager* igm = nullptr;
};

TEST_F(GameSceneScenario, TheFirstTouchOnAnEnemyCatchesItAsATapTarget) {
  Human* human = LiveTarget();
  ASSERT_NE(human, nullptr);
  const glm::vec2 p = OnScreen(human->GetParts(HumanParts::body)->transform());
  input->Feed({PointerAction::Down, p.x, p.y});
  Frames(1);
  ASSERT_TRUE(igm->IsCatch());
  EXPECT_TRUE(igm->IsTapTarget());
  EXPECT_TRUE(igm->IsTaphuman());
  EXPECT_EQ(igm->CurrentCatchObj()->TryGetParentHuman(), human);
  input->Feed({PointerAction::Up, p.x, p.y});
  Frames(1);
  EXPECT_FALSE(igm->IsCatch());
  EXPECT_FALSE(igm->IsTapTarget());
}

TEST_F(GameSceneScenario, SlammingTheLastEnemyClearsAndTwoSecondsLaterTheNextStageComes) {
  GameStage* first = Stage();
  ASSERT_NE(first, nullptr);
  for (int attempt = 0; attempt < 3 && LiveTarget(); ++attempt) Slam();
  // Every target of the first stage is down.
  ASSERT_TRUE(first->IsClear());
  EXPECT_EQ(store.GetInt("currentStage", -1), 1);
  EXPECT_GE(store.GetInt("humanKillNum", 0), 1);
  Seconds(1.5f);
  GameStage* next = Stage();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);
  EXPECT_FALSE(next->IsClear());
}

TEST_F(GameSceneScenario, TheUndoButtonRestoresTheCountersOfTheStageStart) {
  const int killsAtStart = store.GetInt("humanKillNum", 0);
  store.SetInt("humanKillNum", killsAtStart + 3);
  InGameUIManager* ui = world->FindComponent<InGameUIManager>();
  ASSERT_NE(ui, nullptr);
  CustomButton* undo = ui->buttonUndo();
  ASSERT_NE(undo, nullptr);
  glm::vec2 corners[4];
  undo->gameObject().GetComponent<UIRect>()->ScreenCorners(corners);
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  GameStage* before = Stage();
  input->Feed({PointerAction::Down, centre.x, centre.y});
  Frames(1);
  EXPECT_FALSE(igm->IsCatch()) << "a touch on the UI shoots no web";
  input->Feed({PointerAction::Up, centre.x, centre.y});
  Frames(2);
  EXPECT_EQ(store.GetInt("humanKillNum", -1), killsAtStart);
  EXPECT_NE(Stage(), before) << "the stage starts again";
}

// An enemy dropped alive (a ragdoll lying on the floor or behind a wall) is no kill when the undo
// button takes its stage away: the counters are those of the stage start, and stay so.
TEST_F(GameSceneScenario, UndoWithAnEnemyLyingAliveAddsNoKill) {
  for (int stage : {0, 3, 4, 8, 10}) {
    for (float lying : {0.05f, 0.2f, 0.5f, 1.0f, 2.5f}) {
      SCOPED_TRACE("stage " + std::to_string(stage) + ", lying " + std::to_string(lying) + " s");
      store.SetInt("currentStage", stage);
      igm->OnClickUndo();
      Seconds(0.5f);
      const int killsAtStart = store.GetInt("humanKillNum", 0);
      Human* human = LiveTarget();
      ASSERT_NE(human, nullptr);
      glm::vec2 p = OnScreen(human->GetParts(HumanParts::body)->transform());
      input->Feed({PointerAction::Down, p.x, p.y});
      Frames(1);
      if (!igm->IsCatch()) continue;               // out of reach on this stage
      input->Feed({PointerAction::Up, p.x, p.y});  // let go at once: it slumps where it stood
      Seconds(lying);
      if (human->IsBroken()) continue;
      ASSERT_EQ(store.GetInt("humanKillNum", 0), killsAtStart);
      igm->OnClickUndo();
      for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_EQ(store.GetInt("humanKillNum", -1), killsAtStart) << "frame " << i << " after the undo";
      }
    }
  }
}

}  // namespace
}  // namespace wf::test
