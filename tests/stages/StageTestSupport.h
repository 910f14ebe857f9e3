// A small stage world for tests: tweens, a memory settings store made current, templates added
// from text, the shared hub reset around each test, and fixed 1/60 s frames.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "support/GameScene.h"

namespace wf::test {

class StageWorldTest : public ::testing::Test {
 protected:
  StageWorldTest() : world(&db) { world.AddSystem<TweenScheduler>(); }
  void SetUp() override { BeginStore(store); }
  void TearDown() override {
    world.Clear();
    EndStore();
  }

  std::shared_ptr<const Prefab> AddTemplate(const std::string& name, const std::string& json) {
    std::vector<std::string> errors;
    auto p = db.AddPrefabFromText(name, json, errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    return p;
  }
  // A stage template with an id and no enemies.
  std::shared_ptr<const Prefab> AddStage(const std::string& name, const std::string& id,
                                         const std::string& extraComponents = "",
                                         const std::string& children = "[]") {
    return AddTemplate(name, R"({"name": ")" + name + R"(", "components": [{"type": "GameStage",
        "_stageId": ")" + id + R"("})" +
                                 extraComponents + R"(], "children": )" + children + "}");
  }
  GameObject* Build(const std::string& name) {
    auto p = db.FindPrefab(name);
    EXPECT_TRUE(p) << name;
    return p ? world.Instantiate(*p) : nullptr;
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(1 / 60.f);
  }

  AssetDatabase db{"/nonexistent-assets"};
  SettingsStore store{""};
  World world;
};

// The shipped assets, loaded once for the suite, and a world with tweens and physics: for stage
// rules tested on the real stage templates. Load() builds a stage, counts its clears and makes
// it the stage in play.
class ShippedStageTest : public ShippedAssetsSuite {
 protected:
  void SetUp() override {
    GameDataManager::ResetForTests();
    SettingsStore::SetCurrent(&store);
    world.AddSystem<TweenScheduler>();
    world.AddSystem<PhysicsWorld>();
  }
  void TearDown() override {
    world.Clear();
    SettingsStore::SetCurrent(nullptr);
    GameDataManager::ResetForTests();
  }
  // The stage template built and initialised, then run for settleFrames frames.
  GameStage* Load(const std::string& name, int settleFrames = 0) {
    auto prefab = db->FindPrefab(name);
    EXPECT_TRUE(prefab) << name;
    if (!prefab) return nullptr;
    root = world.Instantiate(*prefab);
    GameStage* stage = root->GetComponent<GameStage>();
    stage->SetOnClearCallBack([this] { ++clears; });
    GameDataManager::SetStage(stage);
    stage->Initialize();
    Frames(settleFrames);
    return stage;
  }
  Transform* Find(const std::string& path) const {
    Transform* t = root->transform().Find(path);
    EXPECT_TRUE(t) << path;
    return t;
  }
  template <class T>
  T* Find(const std::string& path) const {
    Transform* t = Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1 / 60.f);
  }

  SettingsStore store{""};
  World world{db};
  GameObject* root = nullptr;
  int clears = 0;
};

}  // namespace wf::test
