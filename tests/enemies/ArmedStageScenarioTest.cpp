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
#include "web/InGameManager.h"
#include "web/Player.h"

namespace wf::test {
namespace {

constexpr float DT = 1.0f / 60.0f;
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
    GameDataManager::ResetForTests();
    SettingsStore::SetCurrent(&store);
    store.SetInt("Level_Bundle", 0);
    store.SetInt("Aim_ON", 0);
    store.SetInt("currentStage", GUNMEN_STAGE);
    Layers::SetTable(LayerTable::FromFile(std::string(WEBFLING_SOURCE_ASSETS) + "/layers.json"));
    db = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
    for (auto& e : db->LoadAll(false)) ADD_FAILURE() << e;
    world = std::make_unique<World>(db.get());
    world->AddSystem<PointerInput>();
    world->AddSystem<UIEventSystem>(*world);
    world->AddSystem<PhysicsWorld>(Layers::Table());
    world->AddSystem<NullRenderer>(540, 960);
    world->AddSystem<TweenScheduler>();
    ServicesConfig sc;
    sc.defaultsFile = std::string(WEBFLING_SOURCE_ASSETS) + "/services.json";
    sc.settings = &store.All();
    sc.hapticDevice = false;
    sc.uiLayer = Layers::NameToLayer("UI");
    world->AddSystem<Services>(sc);
    world->AddSystem<AudioSystem>(true);
    ASSERT_TRUE(world->LoadSceneNow("game"));
    Frames(2);
    igm = InGameManager::instance();
    ASSERT_NE(igm, nullptr);
  }
  void TearDown() override {
    world.reset();
    SettingsStore::SetCurrent(nullptr);
    GameDataManager::ResetForTests();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(DT);
  }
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
