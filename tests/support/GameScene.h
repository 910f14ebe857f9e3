// What the scene fixtures share: a scratch settings store made current around each test, the
// shipped layers and assets, and the game's own scene with the systems the game runs with
// (headless), stepped in fixed 1/60 s frames.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/TemplatePictures.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"
#include "web/InGameManager.h"

namespace wf::test {

inline constexpr float SCENE_DT = 1.0f / 60.0f;

// The log lines written while fn runs (the test runner mutes them otherwise).
template <class F>
std::string CaptureLog(F&& fn) {
  Log::SetEchoToStderr(true);
  testing::internal::CaptureStderr();
  fn();
  std::string out = testing::internal::GetCapturedStderr();
  Log::SetEchoToStderr(false);
  return out;
}

// A fresh hub with `store` as the current settings; EndStore undoes both.
inline void BeginStore(SettingsStore& store) {
  GameDataManager::ResetForTests();
  SettingsStore::SetCurrent(&store);
}
inline void EndStore() {
  SettingsStore::SetCurrent(nullptr);
  GameDataManager::ResetForTests();
}
// The stored values start-up reads for a plain run: bundle 0 at `stage`, no aim line.
inline void StoreFreshStart(SettingsStore& store, int stage = 0) {
  store.SetInt("Level_Bundle", 0);
  store.SetInt("Aim_ON", 0);
  store.SetInt("currentStage", stage);
}

inline void LoadShippedLayers() {
  Layers::SetTable(LayerTable::FromFile(std::string(WEBFLING_SOURCE_ASSETS) + "/layers.json"));
}
// The shipped layers and assets; every load error fails the test.
inline std::unique_ptr<AssetDatabase> LoadShippedAssets() {
  LoadShippedLayers();
  auto db = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
  for (auto& e : db->LoadAll(false)) ADD_FAILURE() << e;
  return db;
}

// The flags that pick the enemy variant a hub builds (the variants differ in size), in every
// combination the game can meet.
struct EnemyVariantFlags {
  int bananaMan, background, character;
};
inline constexpr EnemyVariantFlags ENEMY_VARIANTS[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
inline void SetEnemyVariant(SettingsStore& store, EnemyVariantFlags f) {
  store.SetInt("is_BananaMan", f.bananaMan);
  store.SetInt("Change_Background", f.background);
  store.SetInt("Change_Character", f.character);
}

// A suite on the shipped layers and assets, loaded once for all its tests (`db`).
class ShippedAssetsSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    LoadShippedLayers();
    db = new AssetDatabase(WEBFLING_SOURCE_ASSETS);
    db->LoadAll(false);
  }
  static void TearDownTestSuite() {
    delete db;
    db = nullptr;
  }

  static inline AssetDatabase* db = nullptr;
};

// The systems the game runs with, headless, reading `store`; `pictures` adds the template
// pictures the screens draw. Returns the pointer input.
inline PointerInput& AddGameSystems(World& world, SettingsStore& store, bool pictures = false) {
  PointerInput& input = world.AddSystem<PointerInput>();
  world.AddSystem<UIEventSystem>(world);
  world.AddSystem<PhysicsWorld>(Layers::Table());
  world.AddSystem<NullRenderer>(540, 960);
  world.AddSystem<TweenScheduler>();
  if (pictures) world.AddSystem<TemplatePictures>();
  ServicesConfig sc;
  sc.defaultsFile = std::string(WEBFLING_SOURCE_ASSETS "/services.json");
  sc.settings = &store.All();
  sc.hapticDevice = false;
  sc.uiLayer = Layers::NameToLayer("UI");
  world.AddSystem<Services>(sc);
  world.AddSystem<AudioSystem>(true);
  return input;
}

inline void StepFrames(World& world, int n) {
  for (int i = 0; i < n; ++i) world.Frame(SCENE_DT);
}
inline int FramesIn(float seconds) { return static_cast<int>(seconds / SCENE_DT + 0.5f); }

// Loads the game scene, lets start-up run `settleFrames` and reads the controller into `igm`
// (`initialized`: it must have finished its start-up). Wrap in ASSERT_NO_FATAL_FAILURE.
inline void OpenGameScene(World& world, int settleFrames, InGameManager*& igm, bool initialized = true) {
  ASSERT_TRUE(world.LoadSceneNow("game"));
  StepFrames(world, settleFrames);
  igm = InGameManager::instance();
  ASSERT_NE(igm, nullptr);
  if (initialized) {
    ASSERT_TRUE(igm->IsInitialize());
  }
}

}  // namespace wf::test
