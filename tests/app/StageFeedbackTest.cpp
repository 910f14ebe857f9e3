// The kill and clear feedback in the real game, played by the bot headless: every kill and every
// clear gets its moment, the label names the stored stage, and taking the feedback out of the
// UI template changes nothing of the game: the same events, stored values and state.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/DumpRun.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

using nlohmann::json;

json Play(const std::string& data, const std::string& assets) {
  std::vector<std::string> args = {"--headless", "--autoplay",     "--seconds",  "20", "--seed",      "9",
                                   "--set",      "Level_Bundle=0", "--data-dir", data, "--dump-state"};
  if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
  return RunDump(args);
}

TEST(AppStageFeedback, EveryKillAndClearHasItsMomentAndNothingElseChanges) {
  ScratchFolder dir;
  json with = Play(dir / "with", "");
  ASSERT_TRUE(with.contains("feedback")) << with.dump(1);
  const json& f = with["feedback"];
  int64_t clears = 0;
  for (const json& e : with["services"]["events"])
    if (e["name"] == "Stage_Clear") ++clears;
  ASSERT_GE(clears, 2) << "the bot clears stages";
  EXPECT_EQ(f["clears"], json(clears));
  EXPECT_EQ(f["kills"], with["settings"].value("humanKillNum", json(-1))) << "one moment per counted kill";
  // The stored number moves on at the clear; the label stays with the stage on screen.
  int64_t shown =
      with["game"]["stage"]["number"].get<int64_t>() - (with["game"]["stage"].value("clear", false) ? 1 : 0);
  EXPECT_EQ(f["stageLabel"], json("STAGE " + std::to_string(shown)));
  EXPECT_EQ(f["targetsLeft"], json(with["game"]["stage"]["targets"].size()));

  // The same run with the feedback taken out of the UI template.
  std::string assets = dir.CopyAssets();
  std::string uiFile = assets + "/prefabs/inGameUI.json";
  std::ifstream in(uiFile);
  json ui = json::parse(in);
  in.close();
  auto& children = ui["children"];
  size_t before = children.size();
  children.erase(
      std::remove_if(children.begin(), children.end(), [](const json& c) { return c["name"] == "StageFeedback"; }),
      children.end());
  ASSERT_EQ(children.size(), before - 1);
  std::ofstream(uiFile) << ui.dump(1);
  json without = Play(dir / "without", assets);
  EXPECT_FALSE(without.contains("feedback"));
  for (const char* section : {"settings", "game", "frames", "errors"})
    EXPECT_EQ(with[section], without[section]) << section;
  EXPECT_EQ(with["services"]["events"], without["services"]["events"]);
}

}  // namespace
}  // namespace wf::test
