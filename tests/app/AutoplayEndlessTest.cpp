// The endless bot plays the real game: it presses the endless button, starts a run (one life),
// rides along the growing path and fights; the dump reports the run. The plain bot keeps to the
// stages even where the endless mode is offered.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/DumpRun.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

using nlohmann::json;

std::vector<std::string> EndlessArgs(const std::string& bot, const std::string& dir) {
  return {"--headless",         bot,     "--seconds",       "60",    "--seed",        "4",          "--set",
          "UnlimitedMode_ON=1", "--set", "currentStage=45", "--set", "endlessLife=3", "--data-dir", dir,
          "--dump-state"};
}

int Count(const json& dump, const std::string& event) {
  int n = 0;
  for (const json& e : dump["services"]["events"])
    if (e["name"] == event) ++n;
  return n;
}

TEST(AppAutoplayEndless, StartsARunRidesTheGrowingPathAndReportsIt) {
  ScratchFolder dir;
  auto args = EndlessArgs("--autoplay-endless", dir.path());
  AppResult r;
  json dump = RunDump(args, r);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump.value("errors", json()), json(0)) << r.err;
  EXPECT_GE(Count(dump, "Bonus_Stage_Start"), 1);
  const json& endless = dump["endless"];
  ASSERT_TRUE(endless.is_object()) << r.out;
  ASSERT_GE(endless["runs"].size(), 1u);
  EXPECT_GT(endless["runs"][0]["start"].get<double>(), 0.0);
  EXPECT_GE(endless["segments"].size(), 3u);
  EXPECT_GE(endless["segmentsCreated"].get<int64_t>(), 5);
  EXPECT_GT(endless["distance"].get<int64_t>(), 20);
  EXPECT_LT(endless["lives"].get<int64_t>(), 3);  // a run costs a life
  for (const char* key : {"best", "gauge", "result", "laps"}) EXPECT_TRUE(endless.contains(key)) << key;
}

TEST(AppAutoplayEndless, ThePlainBotKeepsToTheStages) {
  ScratchFolder dir;
  auto args = EndlessArgs("--autoplay", dir.path());
  AppResult r;
  json dump = RunDump(args, r);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["game"]["mode"], json(1000));
  EXPECT_EQ(Count(dump, "Bonus_Stage_Start"), 0);
  EXPECT_GE(Count(dump, "Stage_Clear"), 1);
  EXPECT_EQ(dump["endless"]["runs"].size(), 0u);
}

// The game scene with no endless stage configured: one clear line, the button never offers the
// mode, the bot stays in the stages and the game plays on.
TEST(AppAutoplayEndless, AnEmptyEndlessListKeepsTheStagesAndHidesTheButton) {
  ScratchFolder dir;
  const std::string assets = dir.CopyAssets();
  const std::string scene = assets + "/scenes/game.json";
  std::ifstream in(scene);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string list = "\"_endlessBattleList\": [\"Endless_Stage\"]";
  ASSERT_NE(text.find(list), std::string::npos);
  text.replace(text.find(list), list.size(), "\"_endlessBattleList\": []");
  std::ofstream(scene) << text;

  auto args = EndlessArgs("--autoplay-endless", dir.path() + "/data");
  args.insert(args.end(), {"--assets", assets});
  AppResult r;
  json dump = RunDump(args, r);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["game"]["mode"], json(1000));
  EXPECT_EQ(Count(dump, "Bonus_Stage_Start"), 0);
  EXPECT_GE(Count(dump, "Stage_Clear"), 1);
  EXPECT_GE(dump["settings"].value("endlessLife", 0), 3);  // never spent (kills in the stages may add)
  const json& button = dump["ui"]["buttons"]["InGameUI/EndlessButton/Button"];
  EXPECT_TRUE(button.is_object()) << r.out;
  EXPECT_EQ(button.value("rect", json::object()).value("width", -1.0), 0.0);  // scaled to nothing
}

// Ten minutes of the endless bot with three lives: runs start and end in turn (each start
// before its finish, each with a distance), and once the lives are out the game is back in the
// stages (stages are cleared after the third finish). No error line.
TEST(AppAutoplayEndless, TenMinutesPlaySeveralRunsAndReturnToTheStagesWhenLivesAreOut) {
  ScratchFolder dir;
  std::vector<std::string> args = {"--headless",  "--autoplay-endless",
                                   "--seconds",   "600",
                                   "--seed",      "2",
                                   "--set",       "UnlimitedMode_ON=1",
                                   "--set",       "currentStage=45",
                                   "--set",       "endlessLife=3",
                                   "--data-dir",  dir.path(),
                                   "--dump-state"};
  AppResult r;
  json dump = RunDump(args, r);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump.value("errors", json()), json(0)) << r.err;

  std::vector<std::string> order;
  int finishes = 0, clearsAfterThird = 0;
  for (const json& e : dump["services"]["events"]) {
    const std::string name = e["name"];
    if (name == "Bonus_Stage_Start" || name == "Bonus_Stage_Finish") order.push_back(name);
    if (name == "Bonus_Stage_Finish") {
      ++finishes;
      EXPECT_GT(e["params"][2]["value"].get<int64_t>(), 0) << "a run's record is its distance";
    }
    if (name == "Stage_Clear" && finishes >= 3) ++clearsAfterThird;
  }
  ASSERT_GE(finishes, 3) << r.out;
  for (size_t i = 0; i + 1 < order.size(); i += 2) {
    EXPECT_EQ(order[i], "Bonus_Stage_Start");
    EXPECT_EQ(order[i + 1], "Bonus_Stage_Finish");
  }
  EXPECT_GE(clearsAfterThird, 1) << "back in the stages once the lives were out";
  const json& runs = dump["endless"]["runs"];
  ASSERT_GE(runs.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GT(runs[i]["end"].get<double>(), runs[i]["start"].get<double>());
    EXPECT_GT(runs[i]["distance"].get<int64_t>(), 0);
  }
  EXPECT_EQ(runs[2]["livesAfter"], json(0));
  EXPECT_GE(dump["endless"]["best"].get<int64_t>(), runs[0]["distance"].get<int64_t>());
}

}  // namespace
}  // namespace wf::test
