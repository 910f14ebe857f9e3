// The gimmick stages played by the bot in the real game: with the gimmick-kill flag on, every
// one of them is cleared in turn (the gimmick-kill ones by their gimmicks alone), with no error;
// the state dump names each live gimmick with its kind, screen position and state.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppProcess.h"
#include "app/ScratchFolder.h"
#include "app/ShippedBundles.h"

namespace wf::test {
namespace {

using nlohmann::json;

// The run of bundle 0 from the first gimmick stage to the last (other stages stand between them).
int IndexInBundle0(const std::string& name) {
  auto bundles = Bundles();
  for (size_t i = 0; !bundles.empty() && i < bundles[0].size(); ++i)
    if (bundles[0][i] == name) return static_cast<int>(i);
  return -1;
}
const int FIRST_GIMMICK_STAGE = IndexInBundle0("Stage_G01");
const int GIMMICK_STAGES = IndexInBundle0("Stage_G16") - FIRST_GIMMICK_STAGE + 1;

json RunGame(const std::vector<std::string>& extra, const ScratchFolder& dir) {
  std::vector<std::string> args = {"--headless",     "--autoplay", "--seed",   "7",           "--set",
                                   "Level_Bundle=0", "--data-dir", dir.path(), "--dump-state"};
  args.insert(args.end(), extra.begin(), extra.end());
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 0) << Describe(args, r);
  json dump = json::parse(r.out, nullptr, false);
  EXPECT_TRUE(dump.is_object()) << r.out;
  EXPECT_EQ(dump.value("errors", json()), json(0)) << r.err;
  return dump;
}

TEST(AppGimmickStages, TheBotClearsEveryGimmickStageInTurn) {
  for (const char* flag : {"Gimmick_Kill=1", "Gimmick_Kill=0"}) {
    SCOPED_TRACE(flag);
    ScratchFolder dir;
    json dump = RunGame({"--seconds", std::to_string(GIMMICK_STAGES * 12), "--set", flag, "--set",
                         "currentStage=" + std::to_string(FIRST_GIMMICK_STAGE)},
                        dir);
    std::vector<int64_t> clears;
    for (const json& e : dump["services"]["events"])
      if (e["name"] == "Stage_Clear") clears.push_back(e["params"][0]["value"].get<int64_t>());
    ASSERT_GE(clears.size(), size_t(GIMMICK_STAGES)) << dump["game"].dump();
    for (int i = 0; i < GIMMICK_STAGES; ++i) EXPECT_EQ(clears[size_t(i)], FIRST_GIMMICK_STAGE + 1 + i);
  }
}

TEST(AppGimmickStages, TheDumpListsEachLiveGimmickWithKindScreenPositionAndState) {
  ScratchFolder dir;
  // The barrel stage, a moment in: two barrels, armed, on screen.
  json dump = RunGame({"--frames", "5", "--set", "currentStage=" + std::to_string(FIRST_GIMMICK_STAGE)}, dir);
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
