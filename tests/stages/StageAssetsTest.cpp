// The shipped stages: every template in assets/stages builds, names one to four target hubs,
// stands on a "Floor" with a kill volume below it (a body that falls off the set still dies),
// keeps harmless "Wall"s to a few, and its enemies come to rest on the floor rather than falling
// through it. Bundles are checked against the files that exist.
#include <filesystem>

#include <gtest/gtest.h>

#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "stages/KillVolume.h"

namespace wf {
namespace {

std::vector<std::string> StageNames() {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(std::string(WEBFLING_SOURCE_ASSETS) + "/stages"))
    // The endless stage has no targets of its own: its segments carry them (tests/endless).
    if (e.path().extension() == ".json" && e.path().stem().string().rfind("Endless_", 0) != 0)
      names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class StageAssetsTest : public ::testing::TestWithParam<std::string> {
 protected:
  static void SetUpTestSuite() {
    std::string layers = WEBFLING_SOURCE_ASSETS;
    layers.append("/layers.json");
    Layers::SetTable(LayerTable::FromFile(layers));
    db = new AssetDatabase(WEBFLING_SOURCE_ASSETS);
    // Only problems in the stages (and what they include) are ours to report here.
    for (auto& e : db->LoadAll(false))
      if (e.rfind("stages/", 0) == 0) loadErrors.push_back(e);
  }
  static void TearDownTestSuite() {
    delete db;
    db = nullptr;
  }
  void SetUp() override {
    GameDataManager::ResetForTests();
    SettingsStore::SetCurrent(&store);
  }
  void TearDown() override {
    SettingsStore::SetCurrent(nullptr);
    GameDataManager::ResetForTests();
  }

  static inline AssetDatabase* db = nullptr;
  static inline std::vector<std::string> loadErrors;
  SettingsStore store{""};
};

TEST(StageAssetsList, EnoughStagesForTwoBundles) {
  auto names = StageNames();
  int main = 0, second = 0;
  for (auto& n : names) (n.rfind("Stage_B", 0) == 0 ? second : main)++;
  EXPECT_GE(main, 8);
  EXPECT_GE(second, 4);
}

TEST_P(StageAssetsTest, BuildsWithTargetsFloorAndWallsAndItsEnemiesLandOnTheFloor) {
  for (auto& e : loadErrors) ADD_FAILURE() << e;
  auto prefab = db->FindPrefab(GetParam());
  ASSERT_TRUE(prefab);
  World world(db);
  world.AddSystem<TweenScheduler>();
  world.AddSystem<PhysicsWorld>();
  GameObject* obj = world.Instantiate(*prefab);
  auto* stage = obj->GetComponent<GameStage>();
  ASSERT_TRUE(stage);
  EXPECT_NE(stage->GetStageId(), "noName");
  size_t hubs = stage->targetHumanHubList().size();
  EXPECT_GE(hubs, 1u);
  EXPECT_LE(hubs, 4u);

  std::vector<Collider*> colliders;
  obj->GetComponentsInChildren(colliders);
  int floors = 0, walls = 0;
  float lowestFloorTop = 1e9f;
  for (Collider* c : colliders) {
    if (c->isTrigger()) continue;
    if (c->gameObject().layer() == Layers::NameToLayer("Floor")) {
      ++floors;
      lowestFloorTop = std::min(lowestFloorTop, c->bounds().max.y);
    }
    if (c->gameObject().layer() == Layers::NameToLayer("Wall")) ++walls;
  }
  EXPECT_GE(floors, 1);
  EXPECT_LE(walls, 2) << "walls that never hurt are for the few places the design wants them";
  std::vector<KillVolume*> volumes;
  obj->GetComponentsInChildren(volumes);
  bool below = false;
  for (KillVolume* v : volumes)
    if (Collider* c = v->GetComponent<Collider>(); c && c->isTrigger() && c->bounds().max.y < lowestFloorTop)
      below = true;
  EXPECT_TRUE(below) << "no kill volume below the floor: a body that falls off the set would live on";

  stage->Initialize();
  ASSERT_EQ(stage->GetHumanNum(), int(hubs));
  ASSERT_TRUE(stage->lookAtTarget());
  for (int i = 0; i < 120; ++i) world.Frame(1 / 60.f);
  EXPECT_EQ(stage->GetHumanNum(), int(hubs)) << "an enemy died without being touched";
  for (int i = 0; i < stage->GetHumanNum(); ++i) {
    Human* h = stage->GetHuman(i);
    ASSERT_TRUE(h);
    glm::vec3 p = h->transform().position();
    EXPECT_GT(p.y, -0.5f) << "enemy " << i << " fell through the floor";
    EXPECT_LT(std::abs(p.x), 3.5f) << "enemy " << i << " left the walls";
  }
  EXPECT_FALSE(stage->IsClear());
  world.Clear();
}

// The rules alone clear a stage: each target, once caught and slammed into the stage's floor,
// breaks, and the stage reports its clear.
TEST_P(StageAssetsTest, SlammingEveryTargetIntoTheFloorClearsTheStage) {
  // With the gimmick-kill flag off, stages meant for gimmick kills play as plain stages.
  store.SetInt("Gimmick_Kill", 0);
  auto prefab = db->FindPrefab(GetParam());
  ASSERT_TRUE(prefab);
  World world(db);
  world.AddSystem<TweenScheduler>();
  world.AddSystem<PhysicsWorld>();
  auto* stage = world.Instantiate(*prefab)->GetComponent<GameStage>();
  int clears = 0;
  stage->SetOnClearCallBack([&] { ++clears; });
  stage->Initialize();
  for (int i = 0; i < 60; ++i) world.Frame(1 / 60.f);
  while (stage->GetHumanNum() > 0 && clears == 0) {
    Human* h = stage->GetHuman(0);
    h->OnCatch();  // a caught enemy can die on the floor
    h->OnRelease();
    std::vector<Rigidbody*> bodies;
    h->gameObject().GetComponentsInChildren(bodies);
    // Lifted clear of the floor (as the web holds it), then thrown down.
    for (int f = 0; f < 20; ++f) {
      for (Rigidbody* b : bodies) b->SetVelocity(glm::vec3(0, 6, 0));
      world.Frame(1 / 60.f);
    }
    for (int f = 0; f < 30 && stage->GetHuman(0) == h; ++f) {
      for (Rigidbody* b : bodies) b->SetVelocity(glm::vec3(0, -25, 0));
      world.Frame(1 / 60.f);
    }
    ASSERT_NE(stage->GetHuman(0), h) << "a slammed enemy did not break";
  }
  world.Frame(1 / 60.f);
  EXPECT_EQ(clears, 1);
  world.Clear();
}

// A body that leaves the set dies: with the whole set gone (floors, props, walls, hooks), each enemy
// falls and the kill volume below breaks it, so the stage still clears.
TEST_P(StageAssetsTest, EnemiesThatFallOffTheSetDieAndTheStageClears) {
  auto prefab = db->FindPrefab(GetParam());
  ASSERT_TRUE(prefab);
  World world(db);
  world.AddSystem<TweenScheduler>();
  world.AddSystem<PhysicsWorld>();
  GameObject* obj = world.Instantiate(*prefab);
  auto* stage = obj->GetComponent<GameStage>();
  int clears = 0;
  stage->SetOnClearCallBack([&] { ++clears; });
  stage->Initialize();
  for (int i = 0; i < 60; ++i) world.Frame(1 / 60.f);
  std::vector<Collider*> colliders;
  obj->GetComponentsInChildren(colliders);
  for (Collider* c : colliders)
    if (!c->isTrigger() && !c->gameObject().GetComponentInParent<Human>()) {
      // A moving floor that carries its rider lets go of it first.
      while (Human* rider = c->gameObject().GetComponentInChildren<Human>())
        rider->transform().SetParent(&obj->transform(), true);
      c->gameObject().SetActive(false);
    }
  std::vector<Joint*> joints;  // hooks and ropes that hold an enemy up
  obj->GetComponentsInChildren(joints);
  for (Joint* j : joints)
    if (!j->gameObject().GetComponentInParent<Human>()) j->gameObject().SetActive(false);
  for (int i = 0; i < 360 && clears == 0; ++i) world.Frame(1 / 60.f);
  EXPECT_EQ(stage->GetHumanNum(), 0) << "an enemy fell off the set and lives on";
  EXPECT_EQ(clears, 1);
  world.Clear();
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageAssetsTest, ::testing::ValuesIn(StageNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace wf
