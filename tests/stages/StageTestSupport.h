// A small stage world for tests: tweens, a memory settings store made current, templates added
// from text, the shared hub reset around each test, and fixed 1/60 s frames.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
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

}  // namespace wf::test
