// Scene loads: deferred to the end of the frame, keeping objects marked to survive, with the
// loaded notification between the new scene's creation and start steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/Assets.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/World.h"

namespace wf {

// Shared by the probe's hooks and the scene-loaded handler, so one list shows their order relative
// to each other.
std::vector<std::string> g_sceneLog;

class SceneProbe : public Behaviour {
  WF_COMPONENT(SceneProbe)
 public:
  std::string id;

 protected:
  void Awake() override { g_sceneLog.push_back(id + ".Awake"); }
  void Start() override { g_sceneLog.push_back(id + ".Start"); }
  void OnDestroy() override { g_sceneLog.push_back(id + ".OnDestroy"); }
};
// Connects the "id" key in the scene file to the member. The value is in place before Awake, which
// already logs it.
void SceneProbe::Describe(ComponentFields<SceneProbe>& f) { f.Field("id", &SceneProbe::id); }
// Lets the scene file create this type through "type": "SceneProbe".
WF_REGISTER_COMPONENT(SceneProbe)

namespace {

class SceneLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_sceneLog.clear();
    // The process id keeps test processes running side by side out of each other's directory.
    dir = std::filesystem::temp_directory_path() / ("wf-scene-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadAll reads it.
    std::ofstream(dir / "scenes" / "level.json") << R"({"objects": [
      {"name": "A", "components": [{"type": "SceneProbe", "id": "a"}]},
      {"name": "B", "components": [{"type": "SceneProbe", "id": "b"}]}]})";
    db = std::make_unique<AssetDatabase>(dir.string());
    ASSERT_TRUE(db->LoadAll().empty());
    world = std::make_unique<World>(db.get());
  }
  void TearDown() override {
    // The world holds a plain pointer to the database, so it is destroyed first, while the
    // database still exists.
    world.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<AssetDatabase> db;
  // Declared after db, so that it is also destroyed before db if TearDown has not reset it.
  std::unique_ptr<World> world;
};

TEST_F(SceneLoadTest, ReloadKeepsSurvivorsAndRebuildsTheRestAfterTheFrame) {
  ASSERT_TRUE(world->LoadSceneNow("level"));
  world->sceneLoaded().Add([](const std::string& name) { g_sceneLog.push_back("loaded " + name); });
  // Gives the first A and B their Start, so the Start entries checked later can only come from the
  // reloaded objects.
  world->Frame(1 / 60.f);
  // Looked up before the reload, after which two root objects are named "A".
  GameObject* keep = world->Find("A");
  world->DontDestroyOnLoad(keep);
  Ref<GameObject> keptRef(keep), oldB(world->Find("B"));
  g_sceneLog.clear();

  world->LoadScene("level");
  EXPECT_TRUE(oldB) << "a requested load waits for the end of the frame";
  world->Frame(1 / 60.f);
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(oldB);
  // The old B goes first, then the new A and B wake, then the notification comes. The kept A is
  // neither destroyed nor woken again, so "a.Awake" belongs to the new A.
  EXPECT_EQ(g_sceneLog, (std::vector<std::string>{"b.OnDestroy", "a.Awake", "b.Awake", "loaded level"}));
  g_sceneLog.clear();
  world->Frame(1 / 60.f);
  // Start waits for the frame after the load, so a loaded handler runs before it.
  EXPECT_EQ(g_sceneLog, (std::vector<std::string>{"a.Start", "b.Start"}));
  EXPECT_EQ(world->roots().size(), 3u) << "the survivor plus the new scene's two objects";
}

TEST_F(SceneLoadTest, UnknownSceneIsAnErrorAndLeavesNothingHalfBuilt) {
  EXPECT_FALSE(world->LoadSceneNow("nope"));
  EXPECT_TRUE(world->roots().empty());
}

}  // namespace
}  // namespace wf
