// Every shipped stage through the built program: each target is on screen at the stage's start
// on a tall phone and on a tablet, and the bot clears every stage of every bundle in turn within
// a bound of game frames, over several seeds, without undo (no stage can lock).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/DumpRun.h"
#include "app/ScratchFolder.h"
#include "app/ShippedBundles.h"

namespace wf::test {
namespace {

using nlohmann::json;

// A stage may take this many frames (1/60 s each) from its first frame to its clear.
constexpr int64_t CLEAR_BOUND_FRAMES = 1200;

// A headless run in a fresh data folder.
json RunHeadless(std::vector<std::string> args, AppResult& r) {
  ScratchFolder dir;
  args.insert(args.end(), {"--headless", "--data-dir", dir.path(), "--dump-state"});
  return RunDump(args, r, AppProcess().SetTimeout(300));
}

// One test per bundle (they run side by side); the game ships two at least.
std::vector<size_t> BundleIndices() {
  std::vector<size_t> indices;
  for (size_t b = 0; b < std::max<size_t>(Bundles().size(), 2); ++b) indices.push_back(b);
  return indices;
}

class ShippedStagesOnScreen : public ::testing::TestWithParam<size_t> {};

TEST_P(ShippedStagesOnScreen, EveryTargetIsOnScreenAtTheStartOnPhonesAndTablets) {
  auto bundles = Bundles();
  const size_t b = GetParam();
  ASSERT_LT(b, bundles.size()) << "the game ships two bundles at least";
  const std::pair<int, int> windows[] = {{443, 960}, {720, 960}};
  for (size_t i = 0; i < bundles[b].size(); ++i)
    for (auto [w, h] : windows) {
      const std::string where = "bundle " + std::to_string(b) + " stage " + std::to_string(i) + " (" +
                                bundles[b][i] + ") at " + std::to_string(w) + "x" + std::to_string(h);
      AppResult r;
      json dump =
          RunHeadless({"--frames", "30", "--seed", "1", "--window", std::to_string(w) + "x" + std::to_string(h),
                       "--set", "Level_Bundle=" + std::to_string(b), "--set", "currentStage=" + std::to_string(i)},
                      r);
      ASSERT_TRUE(dump.is_object()) << where << "\n" << r.err;
      const json& targets = dump["game"]["stage"]["targets"];
      EXPECT_FALSE(targets.empty()) << where;
      for (const json& t : targets)
        for (auto& [part, p] : t["parts"].items()) {
          float x = p[0], y = p[1], z = p[2];
          EXPECT_TRUE(z > 0 && x > 0 && x < w && y > 0 && y < h)
              << where << ": " << part << " of a target is at (" << x << ", " << y << ", depth " << z << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Bundles, ShippedStagesOnScreen, ::testing::ValuesIn(BundleIndices()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                           return "bundle" + std::to_string(info.param);
                         });

// The corner controls of the game screen stay on screen and apart on every portrait width the
// game supports, down to 360 pixels.
TEST(ShippedStages, CornerControlsStayOnScreenAndApartDownTo360Wide) {
  const std::pair<int, int> windows[] = {{360, 640}, {360, 780}, {443, 960}, {540, 960}, {720, 960}};
  for (auto [w, h] : windows) {
    const std::string where = std::to_string(w) + "x" + std::to_string(h);
    AppResult r;
    json dump = RunHeadless({"--frames", "30", "--seed", "1", "--window", where}, r);
    ASSERT_TRUE(dump.is_object()) << where << "\n" << r.err;
    struct Box {
      std::string name;
      float l, b, r, t;
    };
    std::vector<Box> boxes;
    for (auto& [name, c] : dump["ui"]["buttons"].items()) {
      const json& rc = c["rect"];
      float width = rc["width"], height = rc["height"];
      // Drawn controls only: the testers' keys are unseen hit areas, closed popups have no size.
      if (!c.value("active", false) || width <= 0 || height <= 0 || name.rfind("DebugMenu/", 0) == 0) continue;
      boxes.push_back(
          {name, rc["left"], rc["bottom"], rc["left"].get<float>() + width, rc["bottom"].get<float>() + height});
    }
    EXPECT_GE(boxes.size(), 2u) << where;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& a = boxes[i];
      EXPECT_TRUE(a.l >= 0 && a.b >= 0 && a.r <= w && a.t <= h) << where << ": " << a.name << " leaves the screen";
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box& o = boxes[j];
        EXPECT_FALSE(a.l < o.r && o.l < a.r && a.b < o.t && o.b < a.t)
            << where << ": " << a.name << " overlaps " << o.name;
      }
    }
  }
}

// One run per bundle and seed, each its own test (they run side by side).
struct BotRun {
  size_t bundle;
  uint32_t seed;
};
void PrintTo(const BotRun& run, std::ostream* os) { *os << "bundle " << run.bundle << ", seed " << run.seed; }

std::vector<BotRun> BotRuns() {
  std::vector<BotRun> runs;
  for (size_t b = 0; b < std::max<size_t>(Bundles().size(), 2); ++b)
    for (uint32_t seed : {3u, 17u, 42u}) runs.push_back({b, seed});
  return runs;
}

class ShippedStagesBot : public ::testing::TestWithParam<BotRun> {};

TEST_P(ShippedStagesBot, ClearsEveryStageOfTheBundleWithinTheBound) {
  auto bundles = Bundles();
  const auto [b, seed] = GetParam();
  ASSERT_LT(b, bundles.size()) << "the game ships two bundles at least";
  const int64_t n = static_cast<int64_t>(bundles[b].size());
  const std::string run = "bundle " + std::to_string(b) + ", seed " + std::to_string(seed);
  // Time enough for every stage at a few seconds each, and for one slow stage to pass the bound.
  const int seconds = static_cast<int>(n * 8 + CLEAR_BOUND_FRAMES / 60 + 10);
  AppResult r;
  // Every enemy may die by any blow here: the sets are judged, not the bot's skill with props
  // on stages where only gimmicks kill (the gimmick stage tests play those).
  json dump = RunHeadless({"--autoplay", "--seconds", std::to_string(seconds), "--seed", std::to_string(seed),
                           "--set", "Level_Bundle=" + std::to_string(b), "--set", "Gimmick_Kill=0"},
                          r);
  ASSERT_TRUE(dump.is_object()) << run << "\n" << r.err;
  EXPECT_EQ(dump.value("errors", json()), json(0)) << run << "\n" << r.err;
  const json& stages = dump["stages"];
  for (const json& left : stages["left"])
    ADD_FAILURE() << run << ": stage " << left["stage"] << " (" << left["id"].get<std::string>()
                  << ") was left uncleared after " << left["frames"] << " frames with " << left["targets"]
                  << " targets alive";
  const json& clears = stages["clears"];
  for (int64_t k = 0; k < n; ++k) {
    const std::string stage = "stage " + std::to_string(k + 1) + " (" + bundles[b][k] + ")";
    if (k >= static_cast<int64_t>(clears.size())) {
      const json& inPlay = stages["inPlay"];
      ADD_FAILURE() << run << ": " << stage << " never cleared"
                    << (inPlay.is_object()
                            ? "; " + std::to_string(inPlay["targets"].get<int>()) + " targets alive after " +
                                  std::to_string(inPlay["frames"].get<int64_t>()) + " frames"
                            : std::string());
      break;
    }
    EXPECT_EQ(clears[k]["stage"], json(k + 1)) << run << ": stages are cleared in turn";
    EXPECT_LE(clears[k]["frames"].get<int64_t>(), CLEAR_BOUND_FRAMES)
        << run << ": " << stage << " took " << clears[k]["frames"] << " frames";
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, ShippedStagesBot, ::testing::ValuesIn(BotRuns()),
                         [](const ::testing::TestParamInfo<BotRun>& info) {
                           return "bundle" + std::to_string(info.param.bundle) + "_seed" +
                                  std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace wf::test
