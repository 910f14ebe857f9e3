// The screens through the built program and its scripts (docs/scripts): the third skin picked
// in the skin popup is still chosen in the next run; the testers' panel, unlocked by its key
// presses, jumps to stage 5; the state dump lists the controls with their rectangles.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DumpRun.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

using nlohmann::json;

// The scripts are reached by climbing out of the source assets folder, so the path does not depend
// on where the test is started.
std::string Script(const char* name) {
  std::string path = WEBFLING_SOURCE_ASSETS;
  path.append("/../docs/scripts/").append(name);
  return path;
}

// Calls that share a ScratchFolder share its data folder, so a second call acts as a restart of
// the same player's game. The seed is fixed to keep the runs repeatable.
json RunGame(const ScratchFolder& dir, std::vector<std::string> extra) {
  std::vector<std::string> args = {"--headless", "--data-dir", dir / "data", "--seed", "3", "--dump-state"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunDump(args);
}

TEST(AppScreens, TheThirdSkinPickedInThePopupIsStillChosenAfterARestart) {
  ScratchFolder dir;
  json first = RunGame(dir, {"--script", Script("pick-third-skin.jsonl")});
  // The index counts from zero, so the third skin is 2.
  EXPECT_EQ(first["skin"]["chosen"], 2) << first["skin"].dump();
  EXPECT_EQ(first["skin"]["marked"], 2);
  EXPECT_EQ(first["popups"]["open"], json::array()) << "the script closes the popup";
  EXPECT_EQ(first["errors"], 0);
  // No script and no --set this time: the choice can only come from what the first run stored.
  json second = RunGame(dir, {"--frames", "30"});
  EXPECT_EQ(second["skin"]["chosen"], 2) << second["skin"].dump();
  EXPECT_EQ(second["skin"]["name"], "Shadow");
  EXPECT_EQ(second["skin"]["marked"], 2);
}

TEST(AppScreens, TheUnlockedPanelJumpsToStageFive) {
  ScratchFolder dir;
  json dump = RunGame(dir, {"--set", "Level_Bundle=0", "--script", Script("debug-stage-5.jsonl")});
  EXPECT_EQ(dump["game"]["stage"]["number"], 5) << dump["game"].dump();
  // The dump keeps the unlocking presses in order, repeats included, and still holds them after
  // the panel is shut.
  EXPECT_EQ(dump["debug"]["keys"], json::array({1, 2, 1, 3, 4}));
  EXPECT_EQ(dump["debug"]["panelOpen"], false) << "the script shuts it from the backdrop";
  EXPECT_EQ(dump["errors"], 0);
}

TEST(AppScreens, TheDumpListsEveryControlWithItsRectangleAndState) {
  ScratchFolder dir;
  json dump = RunGame(dir, {"--frames", "10"});
  const json& buttons = dump["ui"]["buttons"];
  // The three rows under DebugMenu/Panel expect false twice because the panel starts shut, as the
  // last check confirms. They must be listed all the same, so a script's author can find controls
  // that are not showing yet.
  struct Case {
    const char* path;
    const char* kind;
    bool enabled, active;
  } cases[] = {{"InGameUI/Main/ButtonUndo", "customButton", true, true},
               {"SkinPopupUI/ButtonSkin", "customButton", true, true},
               {"DebugMenu/Keys/Key1", "customButton", true, true},
               {"DebugMenu/Panel/Window/NextStage", "customButton", false, false},
               {"DebugMenu/Panel/Window/ToggleShowUI", "toggle", false, false},
               {"DebugMenu/Panel/Window/KillShockSlider", "slider", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // This must stop the test: indexing a const json object with a key it lacks is undefined
    // behaviour.
    ASSERT_TRUE(buttons.contains(c.path)) << buttons.dump();
    const json& b = buttons[c.path];
    EXPECT_EQ(b["kind"], c.kind);
    EXPECT_EQ(b["enabled"], c.enabled);
    EXPECT_EQ(b["active"], c.active);
    for (const char* k : {"left", "bottom", "width", "height"}) EXPECT_TRUE(b["rect"].contains(k)) << k;
    // The reported x is the middle of the rectangle: left 100 and width 40 would give 120. The
    // tolerance absorbs rounding in the printed numbers.
    EXPECT_NEAR(b["x"].get<double>(), b["rect"]["left"].get<double>() + b["rect"]["width"].get<double>() / 2,
                0.01);
  }
  EXPECT_EQ(dump["popups"]["all"]["PopupSkin"]["open"], false);
  EXPECT_EQ(dump["debug"]["panelOpen"], false);
}

}  // namespace
}  // namespace wf::test
