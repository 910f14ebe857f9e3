// Loading an assets folder: every file by folder, scenes, data kinds, and the validation run.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "assets/AssetTest.h"

namespace wf::test {
namespace {

namespace fs = std::filesystem;

// Writes small asset folders to the temporary directory and loads them through AssetDatabase. The
// tests lay out files with Write, run the load, and then check the errors, the known names and, in
// one case, the world built from a scene. Another test splits the load into LoadFiles followed by
// LoadData on a second thread and expects the same errors as LoadAll. The last one checks the exit
// status of ValidateAssets. SetUp gives each test its own folder, which TearDown removes.
class LoadAllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name together keep test processes running side by side out of each
    // other's folders.
    root = fs::temp_directory_path() / ("wf-assets-" + std::to_string(getpid()) + "-" + info->name());
    // Clears what an aborted earlier run with the same process id may have left, since stray files
    // would add names and errors.
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a load reads it. Writing the same path again replaces the text.
    std::ofstream(p) << text;
  }
  fs::path root;
};

const char* HUMAN = R"json({"components": [{"type": "Probe", "_target": "waist"}],
                           "children": [{"name": "waist", "components": [{"type": "Probe"}]}]})json";

TEST_F(LoadAllTest, ScenesReferToRootObjectsAndIncludeTemplates) {
  Write("prefabs/Human.json", HUMAN);
  Write("stages/Stage1.json", R"json({"children": [{"prefab": "Human", "name": "enemy"}]})json");
  Write("notes/hello.json", R"({"text": "hi"})");
  // In a scene the first part of a reference path names a root object. "Stage1" has no name of its
  // own here and is found under its template's name.
  Write("scenes/main.json", R"json({"objects": [
      {"prefab": "Stage1"},
      {"name": "Camera", "components": [{"type": "Probe", "_target": "Stage1/enemy/waist",
                                        "_note": "hello", "_spawn": "Human"}]}]})json");
  AssetDatabase db(root.string());
  std::vector<std::string> errors = db.LoadAll(true);
  EXPECT_TRUE(errors.empty()) << Lines(errors);
  // Templates from prefabs/ and stages/ share one set of names.
  EXPECT_EQ(db.Names("prefab"), (std::vector<std::string>{"Human", "Stage1"}));
  EXPECT_EQ(db.Names("scene"), (std::vector<std::string>{"main"}));
  ASSERT_NE(db.Find<Note>("hello"), nullptr);
  EXPECT_EQ(db.Find<Note>("hello")->text, "hi");

  World world(&db);
  ASSERT_TRUE(world.LoadSceneNow("main"));
  GameObject* camera = world.Find("Camera");
  ASSERT_NE(camera, nullptr);
  Probe* p = camera->GetComponent<Probe>();
  EXPECT_EQ(p->_target.Get(), world.Find("Stage1/enemy/waist"));
  EXPECT_EQ(p->_note->text, "hi");
  // This path, "waist", was written in Human.json, so it is resolved from the Human instance and
  // not from the scene.
  EXPECT_EQ(world.Find("Stage1/enemy")->GetComponent<Probe>()->_target.Get(), world.Find("Stage1/enemy/waist"));

  // A scene object copied: references to other root objects keep their targets.
  LoadContext ctx(&db, "copy");
  // The copy is checked without FinishBuild, so its references must already be bound when
  // BuildCopy returns.
  GameObject* copy = BuildCopy(world, *camera, nullptr, ctx);
  EXPECT_TRUE(ctx.ok()) << Lines(ctx.errors());
  EXPECT_EQ(copy->GetComponent<Probe>()->_target.Get(), world.Find("Stage1/enemy/waist"));
}

TEST_F(LoadAllTest, ErrorsInAnIncludedTemplateAreReportedOnceAgainstItsOwnFile) {
  Write("prefabs/Human.json", R"json({"children": [{"name": "waist",
                                     "components": [{"type": "Probe", "_speed": "fast"}]}]})json");
  Write("stages/Stage1.json", R"json({"children": [{"prefab": "Human", "name": "a"},
                                                   {"prefab": "Human", "name": "b"}]})json");
  Write("scenes/main.json", R"json({"objects": [{"prefab": "Stage1"}]})json");
  AssetDatabase db(root.string());
  // Human is built on its own, twice in Stage1 and again through the scene, yet the bad _speed
  // must give a single line.
  EXPECT_EQ(Lines(db.LoadAll(true)), "prefabs/Human.json: Human/waist: _speed: expected a number, got \"fast\"\n");
  // Without building, only load-time problems show.
  AssetDatabase quick(root.string());
  // The text in _speed goes unnoticed here because component fields are read only when a template
  // is built.
  EXPECT_TRUE(quick.LoadAll(false).empty());
}

TEST_F(LoadAllTest, EveryKindOfFileProblem) {
  Write("prefabs/A.json", R"json({"children": [{"prefab": "B", "name": "b"}]})json");
  Write("prefabs/B.json", R"json({"children": [{"prefab": "A", "name": "a"}]})json");
  Write("prefabs/Broken.json", "{\n  \"name\": \"x\"\n  \"tag\": 1\n}");
  Write("segments/A.json", "{}");
  Write("notes/bad.json", R"({"text": 4})");
  Write("scenes/main.json", R"json({"objects": [{"prefab": "Broken"}], "lights": []})json");
  AssetDatabase db(root.string());
  std::vector<std::string> errors = db.LoadAll(true);
  // The order is part of the check: the first three errors come from reading the files, the other
  // three from building templates and scenes.
  ASSERT_EQ(errors.size(), 6u) << Lines(errors);
  EXPECT_EQ(errors[0], "notes/bad.json: -: text: expected a string, got 4");
  // Column 7 is the closing quote of "tag", the string found where a comma was needed.
  EXPECT_EQ(errors[1].rfind("prefabs/Broken.json: -: -: bad JSON at line 3, column 7: syntax error", 0), 0u)
      << errors[1];
  EXPECT_EQ(errors[2], "segments/A.json: -: -: another template is named \"A\" (prefabs/A.json)");
  // A includes B, which includes A again. The circle is reported once, at the node where it
  // closes, and not a second time from B's side.
  EXPECT_EQ(errors[3], "prefabs/B.json: B/a: prefab: prefab \"A\" includes itself");
  EXPECT_EQ(errors[4], "scenes/main.json: -: lights: unknown field");
  EXPECT_EQ(errors[5], "scenes/main.json: Broken: prefab: prefab \"Broken\" could not be read");
}

// The start loads the data on a worker thread while the game's world is current on its own.
TEST_F(LoadAllTest, DataLoadedOnAWorkerIsAsLoadAllAndLeavesTheCurrentWorld) {
  Write("prefabs/Human.json", HUMAN);
  Write("prefabs/Bad.json", R"json({"components": [{"type": "Probe", "_target": "nowhere"}]})json");
  Write("prefabs/Broken.json", "{\n  \"name\": \"x\"\n  \"tag\": 1\n}");
  Write("notes/hello.json", R"({"text": "hi"})");
  Write("scenes/main.json", R"json({"objects": [{"prefab": "Human"}, {"prefab": "Broken"}]})json");
  AssetDatabase whole(root.string());
  const std::vector<std::string> expected = whole.LoadAll(true);
  // The broken file, the dangling reference and the scene that uses the broken template make
  // three. This keeps the comparison below from passing on two empty lists.
  ASSERT_EQ(expected.size(), 3u) << Lines(expected);

  AssetDatabase game(root.string());
  World current(&game);
  // LoadFiles has to come first, as LoadData works on what it read.
  std::vector<std::string> errors = game.LoadFiles();
  std::vector<std::string> data;
  std::thread worker([&] { data = game.LoadData(true); });
  // The worker writes data through a reference, so it may be read only after the join.
  worker.join();
  // File errors go before data errors, the order in which LoadAll reports them.
  errors.insert(errors.end(), data.begin(), data.end());
  EXPECT_EQ(errors, expected);
  EXPECT_EQ(World::Current(), &current) << "the worker's scratch world took the slot";
  EXPECT_EQ(game.Names("prefab"), whole.Names("prefab"));
  EXPECT_EQ(game.Names("scene"), whole.Names("scene"));
  ASSERT_NE(game.Find<Note>("hello"), nullptr);
}

// The status is 0 when nothing is wrong and 2 for an error in an asset as well as for a folder
// that does not exist. Bad.json is added to the folder that has just passed, so it alone accounts
// for the change.
TEST_F(LoadAllTest, ValidateAssetsExitStatus) {
  Write("prefabs/Human.json", HUMAN);
  EXPECT_EQ(ValidateAssets(root.string()), 0);
  Write("prefabs/Bad.json", R"json({"components": [{"type": "Probe", "_target": "nowhere"}]})json");
  EXPECT_EQ(ValidateAssets(root.string()), 2);
  EXPECT_EQ(ValidateAssets((root / "missing").string()), 2);
}

}  // namespace
}  // namespace wf::test
