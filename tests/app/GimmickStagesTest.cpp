// The gimmick stages played by the bot in the real game: with the gimmick-kill flag on, every
// one of them is cleared in turn (the gimmick-kill ones by their gimmicks alone), with no error;
// the state dump names each live gimmick with its kind, screen position and state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DumpRun.h"
#include "app/ScratchFolder.h"
#include "app/ShippedBundles.h"

namespace wf::test {
namespace {

using nlohmann::json;

// Bundle 0's gimmick stages in their order (other stages stand between them in the game).
std::vector<std::string> GimmickStages() {
  std::vector<std::string> names;
  auto bundles = Bundles();
  for (const std::string& name : bundles.empty() ? names : bundles[0])
    if (name.rfind("Stage_G", 0) == 0) names.push_back(name);
  return names;
}

// A copy of the shipped assets whose bundle 0 is the gimmick stages alone.
std::string GimmickBundleAssets(const ScratchFolder& dir) {
  const std::string assets = dir.CopyAssets();
  const std::string scene = assets + "/scenes/game.json";
  json game = json::parse(ReadAll(scene), nullptr, false, true);
  json* list = const_cast<json*>(FindKey(game, "_levelBundleList"));
  EXPECT_TRUE(list && list->is_array() && !list->empty()) << scene;
  if (list && list->is_array() && !list->empty()) (*list)[0]["list"] = GimmickStages();
  WriteAll(scene, game.dump(1));
  return assets;
}

json RunGame(const std::vector<std::string>& extra, const ScratchFolder& dir) {
  std::vector<std::string> args = {
      "--headless",     "--autoplay", "--seed",     "7",        "--set",
      "Level_Bundle=0", "--data-dir", dir / "data", "--assets", GimmickBundleAssets(dir),
      "--dump-state"};
  args.insert(args.end(), extra.begin(), extra.end());
  AppResult r;
  json dump = RunDump(args, r);
  EXPECT_EQ(dump.value("errors", json()), json(0)) << r.err;
  return dump;
}

TEST(AppGimmickStages, TheBotClearsEveryGimmickStageInTurn) {
  for (const char* flag : {"Gimmick_Kill=1", "Gimmick_Kill=0"}) {
    SCOPED_TRACE(flag);
    ScratchFolder dir;
    const int stages = static_cast<int>(GimmickStages().size());
    ASSERT_GE(stages, 16);
    json dump = RunGame({"--seconds", std::to_string(stages * 12), "--set", flag}, dir);
    std::vector<int64_t> clears;
    for (const json& e : dump["services"]["events"])
      if (e["name"] == "Stage_Clear") clears.push_back(e["params"][0]["value"].get<int64_t>());
    ASSERT_GE(clears.size(), size_t(stages)) << dump["game"].dump();
    for (int i = 0; i < stages; ++i) EXPECT_EQ(clears[size_t(i)], i + 1);
  }
}

TEST(AppGimmickStages, TheDumpListsEachLiveGimmickWithKindScreenPositionAndState) {
  ScratchFolder dir;
  // The barrel stage, a moment in: two barrels, armed, on screen.
  ASSERT_EQ(GimmickStages().front(), "Stage_G01");
  json dump = RunGame({"--frames", "5"}, dir);
  const json& gimmicks = dump["game"]["stage"]["gimmicks"];
  ASSERT_EQ(gimmicks.size(), 2u) << dump["game"].dump();
  for (const json& g : gimmicks) {
    EXPECT_EQ(g["kind"], "BomBarret");
    EXPECT_EQ(g["state"], "armed");
    ASSERT_EQ(g["screen"].size(), 3u);
    EXPECT_GT(g["screen"][0].get<double>(), 0.0);
    EXPECT_LT(g["screen"][0].get<double>(), 540.0);
    EXPECT_GT(g["screen"][2].get<double>(), 0.0);  // in front of the camera
  }
}

}  // namespace
}  // namespace wf::test
