// The game's own scene on the stage of gunmen on a ledge, headless: left alone, a bullet knocks
// the player down and the same stage starts again with the counters as they were at the hit;
// the bot clears it.
#include <gtest/gtest.h>

#include "app/ShippedBundles.h"

#include <memory>

#include "bodies/Human.h"
#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"
#include "stages/GameStage.h"
#include "stages/StageManager.h"
#include "support/GameScene.h"
#include "web/InGameManager.h"
#include "web/Player.h"

namespace wf::test {
namespace {

// Index of the ledge gunmen in bundle 0 (other stages come and go around it).
const int GUNMEN_STAGE = [] {
  auto bundles = test::Bundles();
  for (size_t i = 0; !bundles.empty() && i < bundles[0].size(); ++i)
    if (bundles[0][i] == "Stage_E1") return static_cast<int>(i);
  return -1;
}();

class ArmedStageScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    BeginStore(store);
    StoreFreshStart(store, GUNMEN_STAGE);
    db = LoadShippedAssets();
    world = std::make_unique<World>(db.get());
    AddGameSystems(*world, store);
    ASSERT_NO_FATAL_FAILURE(OpenGameScene(*world, 2, igm, false));
  }
  void TearDown() override {
    world.reset();
    EndStore();
  }
  void Frames(int n) { StepFrames(*world, n); }
  GameStage* Stage() const { return igm->GetStageManager()->GetCurrentStage(); }

  SettingsStore store{""};
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
  InGameManager* igm = nullptr;
};

TEST_F(ArmedStageScenario, ABulletKnocksThePlayerDownAndTheStageStartsAgainKeepingTheCounters) {
  GameStage* first = Stage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetStageId(), "gunLedge");
  Player* player = GameDataManager::GetPlayer();
  ASSERT_NE(player, nullptr);
  store.SetInt("humanKillNum", 7);  // counted after the stage's start
  int frames = 0;
  while (player->KnockDowns() == 0 && frames++ < 60 * 12) Frames(1);
  ASSERT_EQ(player->KnockDowns(), 1) << "a bullet reached the rig";
  EXPECT_EQ(GameDataManager::GetGameState(), GameState::main) << "the main mode stays in play";
  while (Stage() == first && frames++ < 60 * 20) Frames(1);
  EXPECT_NE(Stage(), first) << "the same stage starts again";
  EXPECT_EQ(Stage()->GetStageId(), "gunLedge");
  EXPECT_EQ(store.GetInt("currentStage", -1), GUNMEN_STAGE);
  EXPECT_EQ(store.GetInt("humanKillNum", -1), 7) << "a defeat restores no counter";
  EXPECT_FALSE(player->isDown()) << "back on its feet";
  EXPECT_EQ(player->KnockDowns(), 1) << "one knock-down per hit, bullets landing during the fall ignored";
}

}  // namespace
}  // namespace wf::test
