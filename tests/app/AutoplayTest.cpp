// The bot plays the real game through the pointer: stages of bundle 0 are cleared in turn, each
// clear is reported and the next stage starts, and nothing logs an error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DumpRun.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

using nlohmann::json;

TEST(AppAutoplay, ClearsStagesInTurnWithoutErrors) {
  ScratchFolder dir;
  std::vector<std::string> args = {"--headless", "--autoplay",     "--seconds",  "40",       "--seed",      "5",
                                   "--set",      "Level_Bundle=0", "--data-dir", dir.path(), "--dump-state"};
  AppResult r;
  json dump = RunDump(args, r);
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump.value("errors", json()), json(0)) << r.err;

  std::vector<int64_t> clears, starts;
  for (const json& e : dump["services"]["events"]) {
    int64_t stage = e["params"][0]["value"].get<int64_t>();
    if (e["name"] == "Stage_Clear") clears.push_back(stage);
    if (e["name"] == "Stage_Start") starts.push_back(stage);
  }
  ASSERT_GE(clears.size(), 3u) << "the bot should clear a stage every few seconds";
  for (size_t i = 0; i < clears.size(); ++i) {
    EXPECT_EQ(clears[i], static_cast<int64_t>(i) + 1) << "stages are cleared in turn";
    ASSERT_GT(starts.size(), i);
    EXPECT_EQ(starts[i], clears[i]) << "each stage's start is reported before its clear";
  }
  EXPECT_EQ(dump["settings"].value("currentStage", json()), json(static_cast<int64_t>(clears.size())));
}

}  // namespace
}  // namespace wf::test
