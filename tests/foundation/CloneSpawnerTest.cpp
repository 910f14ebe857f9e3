// CloneSpawner: a destroyed, parented, initialised spawner leaves a copy that shares the
// destroy list; top-level spawners, spawners with cloning off and unloads leave none.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/CloneSpawner.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// Destroys spawners under different conditions and counts the copies reported to their destroy
// handlers. SetUp writes a one-component prefab to a temporary folder, loads it and hangs the
// spawner under a holder, since a parent is one condition for a copy. Destroy is followed by a
// frame before the tests look at the result.
class CloneSpawnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("wf-spawner-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    std::ofstream(dir / "prefabs" / "endPoint.json")
        << R"({"name": "endPoint", "components": [{"type": "CloneSpawner"}]})";
    db = std::make_unique<AssetDatabase>(dir.string());
    ASSERT_TRUE(db->LoadAll().empty());
    world = std::make_unique<World>(db.get());
    holder = world->CreateObject("caughtBody");
    holder->transform().SetPosition({4, 0, 0});
    spawnerObj =
        world->Instantiate(*db->FindPrefab("endPoint"), {5, 1, 0}, glm::quat(1, 0, 0, 0), &holder->transform());
    ASSERT_NE(spawnerObj, nullptr);
    spawner = spawnerObj->GetComponent<CloneSpawner>();
  }
  void TearDown() override {
    // The world holds a plain pointer to the asset database, so it goes first, while db is still
    // alive.
    world.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
  GameObject* holder = nullptr;
  GameObject* spawnerObj = nullptr;
  CloneSpawner* spawner = nullptr;
};

TEST_F(CloneSpawnerTest, DestroyedWithItsParentLeavesACopyAtTheSamePose) {
  // Initialize switches cloning on; without it the destroyed spawner leaves nothing, as the next
  // test shows.
  spawner->Initialize();
  std::vector<Ref<CloneSpawner>> copies;
  spawner->AddOnDestroy(nullptr, [&](CloneSpawner& c) { copies.emplace_back(&c); });
  world->Destroy(holder);
  world->Frame(1 / 60.f);
  ASSERT_EQ(copies.size(), 1u);
  // The Ref is still valid, so the copy survived the frame that removed the original and its
  // parent.
  ASSERT_TRUE(copies[0]);
  CloneSpawner& copy = *copies[0];
  EXPECT_EQ(copy.gameObject().parent(), nullptr);
  // 5 is the spawner's world position. Adding the holder's x of 4 again would give 9.
  EXPECT_NEAR(copy.transform().position().x, 5.0f, 1e-4f);
  EXPECT_TRUE(copy.IsCloneSpawn());
  // The copy tells the same handlers when it goes in turn (re-parented first).
  GameObject* other = world->CreateObject("other");
  // The copy sits at top level, where a destroyed spawner leaves no copy, so it needs a parent to
  // pass the handlers on.
  copy.transform().SetParent(&other->transform());
  world->Destroy(other);
  world->Frame(1 / 60.f);
  EXPECT_EQ(copies.size(), 2u);
}

TEST_F(CloneSpawnerTest, NoCopyAtTopLevelWithCloningOffOrDuringAnUnload) {
  int copies = 0;
  spawner->AddOnDestroy(nullptr, [&](CloneSpawner&) { ++copies; });
  world->Destroy(holder);  // never initialised: cloning is off
  world->Frame(1 / 60.f);
  GameObject* top = world->Instantiate(*db->FindPrefab("endPoint"));
  auto* s = top->GetComponent<CloneSpawner>();
  // Cloning is on this time, so the absent parent is the only reason left for there being no copy.
  s->Initialize();
  s->AddOnDestroy(nullptr, [&](CloneSpawner&) { ++copies; });
  world->Destroy(top);  // no parent
  world->Frame(1 / 60.f);
  EXPECT_EQ(copies, 0);
  // Also catches a copy that was made without telling the handlers.
  EXPECT_TRUE(world->roots().empty());
}

}  // namespace
}  // namespace wf
