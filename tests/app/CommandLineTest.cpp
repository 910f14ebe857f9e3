// The command line of the built program: a headless run's summary, --set values kept between
// runs with their types, and bad arguments refused with the usage before anything is touched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/AppProcess.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

using nlohmann::json;

// The whole of stdout must be one JSON object (nothing printed around it).
json ParseDump(const AppResult& r) {
  json dump = json::parse(r.out, nullptr, false);
  EXPECT_TRUE(dump.is_object()) << "stdout is not one JSON object:\n" << r.out;
  return dump;
}

TEST(AppCommandLine, HeadlessRunPrintsOneSummaryWithItsFrameCount) {
  ScratchFolder dir;
  std::vector<std::string> args = {"--headless", "--frames", "120", "--data-dir", dir.path(), "--dump-state"};
  AppResult r = AppProcess().Run(args);
  ASSERT_EQ(r.status, 0) << Describe(args, r);
  json dump = ParseDump(r);
  EXPECT_EQ(dump.value("frames", json()), json(120));
  EXPECT_EQ(dump.value("errors", json()), json(0)) << r.err;
  EXPECT_TRUE(dump.contains("settings") && dump["settings"].is_object());
  // The data folder is private: settings and logs are the player's.
  auto perms = std::filesystem::status(dir.path()).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST(AppCommandLine, FrameLimitIsExact) {
  for (const char* frames : {"0", "1", "7"}) {
    ScratchFolder dir;
    std::vector<std::string> args = {"--headless", "--frames", frames, "--data-dir", dir.path(), "--dump-state"};
    AppResult r = AppProcess().Run(args);
    ASSERT_EQ(r.status, 0) << Describe(args, r);
    EXPECT_EQ(ParseDump(r).value("frames", json()), json(std::stoi(frames)));
  }
}

TEST(AppCommandLine, SecondsLimitRunsWholeFrames) {
  const std::pair<const char*, int> cases[] = {{"0.5", 30}, {"1", 60}, {"2", 120}};
  for (auto [seconds, frames] : cases) {
    ScratchFolder dir;
    std::vector<std::string> args = {"--headless", "--seconds", seconds, "--data-dir", dir.path(), "--dump-state"};
    AppResult r = AppProcess().Run(args);
    ASSERT_EQ(r.status, 0) << Describe(args, r);
    EXPECT_EQ(ParseDump(r).value("frames", json()), json(frames)) << seconds << " s";
  }
}

// Headless runs are reproducible: the same seed gives the same summary, another seed another.
TEST(AppCommandLine, SeedMakesRunsRepeatable) {
  auto run = [](const char* seed) {
    ScratchFolder dir;
    std::vector<std::string> args = {"--headless", "--frames",   "120",      "--seed",
                                     seed,         "--data-dir", dir.path(), "--dump-state"};
    AppResult r = AppProcess().Run(args);
    EXPECT_EQ(r.status, 0) << Describe(args, r);
    return ParseDump(r);
  };
  json first = run("5");
  EXPECT_EQ(run("5"), first);
  EXPECT_NE(run("6"), first);
}

TEST(AppCommandLine, UnusableDataFolderIsARuntimeFailure) {
  ScratchFolder dir;
  WriteAll(dir / "file", "in the way");
  std::string data = dir / "file/data";
  std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", data};
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 1) << Describe(args, r);
  EXPECT_NE(r.err.find("webfling: cannot create the data folder \"" + data + "\""), std::string::npos) << r.err;
}

// A value set on one run is read back on the next, typed by how it reads.
TEST(AppCommandLine, SetValuesPersistWithTheirTypes) {
  struct Case {
    const char* set;
    const char* key;
    json expected;
  };
  const Case cases[] = {
      {"currentStage=3", "currentStage", 3},
      {"lives=-7", "lives", -7},
      {"x=1.5", "x", 1.5},
      {"whole=2.0", "whole", 2.0},  // a decimal point makes it a float, even when whole
      {"y=abc", "y", "abc"},
      {"url=a=b", "url", "a=b"},  // only the first '=' splits
      {"blank=", "blank", ""},
      {"huge=1e39", "huge", "1e39"},  // no float holds it: kept as text
      // Keys the game reads are stored as their type.
      {"endlessLifeGuage=0", "endlessLifeGuage", 0.0},
      {"EndlessBattleBestScore=12", "EndlessBattleBestScore", 12.0},
      {"services.ads.networkName=42", "services.ads.networkName", "42"},
  };
  ScratchFolder dir;
  std::vector<std::string> first = {"--headless", "--frames", "2", "--data-dir", dir.path()};
  for (const Case& c : cases) {
    first.push_back("--set");
    first.push_back(c.set);
  }
  AppResult r1 = AppProcess().Run(first);
  ASSERT_EQ(r1.status, 0) << Describe(first, r1);

  std::vector<std::string> second = {"--headless", "--frames", "2", "--data-dir", dir.path(), "--dump-state"};
  AppResult r2 = AppProcess().Run(second);
  ASSERT_EQ(r2.status, 0) << Describe(second, r2);
  json settings = ParseDump(r2)["settings"];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    ASSERT_TRUE(settings.contains(c.key)) << settings.dump();
    const json& got = settings[c.key];
    EXPECT_EQ(got.type_name(), c.expected.type_name());
    EXPECT_EQ(got.is_number_float(), c.expected.is_number_float()) << got.dump();
    EXPECT_EQ(got, c.expected);
  }
}

TEST(AppCommandLine, LaterSetReplacesAnEarlierValue) {
  ScratchFolder dir;
  for (const char* v : {"currentStage=3", "currentStage=4"}) {
    std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", dir.path(), "--set", v};
    AppResult r = AppProcess().Run(args);
    ASSERT_EQ(r.status, 0) << Describe(args, r);
  }
  std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", dir.path(), "--dump-state"};
  AppResult r = AppProcess().Run(args);
  ASSERT_EQ(r.status, 0) << Describe(args, r);
  EXPECT_EQ(ParseDump(r)["settings"].value("currentStage", json()), json(4));
}

// Each bad command line: exit 2, the flag named on the first line, then the usage; nothing is
// run and no data folder is made.
TEST(AppCommandLine, BadArgumentsPrintTheUsageAndExit2) {
  struct Case {
    std::vector<std::string> args;
    const char* firstLine;
  };
  const Case cases[] = {
      {{"--bogus"}, "webfling: unknown flag \"--bogus\""},
      {{"--headless", "--frames"}, "webfling: --frames needs a value"},
      {{"--frames", "-1"}, "webfling: --frames: not a frame count: \"-1\""},
      {{"--frames", "12abc"}, "webfling: --frames: not a frame count: \"12abc\""},
      {{"--window", "10x"}, "webfling: --window: expected WIDTHxHEIGHT, got \"10x\""},
      {{"--window", "10x20"}, "webfling: --window: expected WIDTHxHEIGHT, got \"10x20\""},
      {{"--set", "novalue"}, "webfling: --set: expected KEY=VALUE, got \"novalue\""},
      {{"--seconds", "soon"}, "webfling: --seconds: not a duration: \"soon\""},
      {{"--seed", "-3"}, "webfling: --seed: not a seed: \"-3\""},
      {{"--at-frame", "soon"}, "webfling: --at-frame: not a frame count: \"soon\""},
      // A key the game reads takes only a value of its type.
      {{"--set", "currentStage=abc"},
       "webfling: --set: \"currentStage\" holds an int (a 32-bit whole number), got \"abc\""},
      {{"--set", "currentStage=2147483648"},
       "webfling: --set: \"currentStage\" holds an int (a 32-bit whole number), got \"2147483648\""},
      {{"--set", "humanKillNum=1.5"},
       "webfling: --set: \"humanKillNum\" holds an int (a 32-bit whole number), got \"1.5\""},
      {{"--set", "endlessLifeGuage=nan"},
       "webfling: --set: \"endlessLifeGuage\" holds a float (a 32-bit number), got \"nan\""},
      {{"--set", "EndlessBattleBestScore=1e39"},
       "webfling: --set: \"EndlessBattleBestScore\" holds a float (a 32-bit number), got \"1e39\""},
      {{"--set", "services.ads.fillRate=most"},
       "webfling: --set: \"services.ads.fillRate\" holds a float (a 32-bit number), got \"most\""},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    std::string data = dir / "data";
    std::vector<std::string> args = {"--data-dir", data, "--dump-state"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.firstLine);
    AppResult r = AppProcess().Run(args);
    EXPECT_EQ(r.status, 2) << Describe(args, r);
    std::vector<std::string> lines = Lines(r.err);
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0], c.firstLine);
    EXPECT_EQ(lines[1], "usage: webfling [options]");
    EXPECT_EQ(r.out, "");  // no summary of a run that never happened
    EXPECT_FALSE(std::filesystem::exists(data));
  }
}

// --reset keeps the old data folder beside the new one and starts from nothing.
TEST(AppCommandLine, ResetMovesTheDataFolderAsideAndStartsAfresh) {
  ScratchFolder dir;
  std::string data = dir / "data";
  std::vector<std::string> first = {"--headless", "--frames", "1", "--data-dir", data, "--set", "currentStage=7"};
  ASSERT_EQ(AppProcess().Run(first).status, 0);

  std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", data, "--reset", "--dump-state"};
  AppResult r = AppProcess().Run(args);
  ASSERT_EQ(r.status, 0) << Describe(args, r);
  EXPECT_EQ(ParseDump(r)["settings"].value("currentStage", json()), json()) << r.out;
  std::vector<std::string> old;
  for (auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("data.old-", 0) == 0) old.push_back(e.path().string());
  ASSERT_EQ(old.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(old[0] + "/settings.db"));
  EXPECT_NE(r.err.find("the old data folder is kept at " + old[0]), std::string::npos) << r.err;

  // The old progress is all there.
  std::vector<std::string> back = {"--headless", "--frames", "1", "--data-dir", old[0], "--dump-state"};
  AppResult b = AppProcess().Run(back);
  EXPECT_EQ(ParseDump(b)["settings"].value("currentStage", json()), json(7));
}

// A folder the game makes is private; one that exists keeps its mode (it may be shared), while
// the game's own files in it are private whatever the umask.
TEST(AppCommandLine, OnlyTheGamesOwnFoldersAndFilesAreMadePrivate) {
  namespace fs = std::filesystem;
  ScratchFolder dir;
  std::string shared = dir / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  WriteAll(dir / "tap.jsonl", "{\"frame\": 1, \"type\": \"down\", \"x\": 10, \"y\": 20}\n");
  std::vector<std::string> args = {"--headless", "--frames",        "3",        "--data-dir",         shared,
                                   "--script",   dir / "tap.jsonl", "--record", shared + "/rec.jsonl"};
  mode_t umask = ::umask(0);  // the child inherits it: nothing may rely on it
  AppResult r = AppProcess().Run(args);
  ::umask(umask);
  ASSERT_EQ(r.status, 0) << Describe(args, r);
  EXPECT_EQ(fs::status(shared).permissions(), fs::perms::all | fs::perms::sticky_bit);
  for (const char* name : {"log.txt", "settings.db", "services.db", "rec.jsonl"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::exists(shared + "/" + name));
    EXPECT_EQ(fs::status(shared + "/" + name).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  }
}

// The last stage number an int holds starts, plays and is reported one past it.
TEST(AppCommandLine, TheHighestStoredStageStartsAndIsReported) {
  ScratchFolder dir;
  std::vector<std::string> args = {"--headless",  "--autoplay", "--frames", "600",
                                   "--data-dir",  dir.path(),   "--set",    "currentStage=2147483647",
                                   "--dump-state"};
  AppResult r = AppProcess().Run(args);
  ASSERT_EQ(r.status, 0) << Describe(args, r);
  json dump = ParseDump(r);
  EXPECT_EQ(dump["game"]["stage"].value("number", json()), json(2147483648LL)) << r.out;
  EXPECT_EQ(dump["settings"].value("currentStage", json()), json(2147483647));
  // The bot cleared it: the next stage number is held at the top, and that is said.
  EXPECT_NE(r.err.find("\"currentStage\" 2147483647 + 1 is beyond a 32-bit int; kept at 2147483647"),
            std::string::npos)
      << r.err;
}

TEST(AppCommandLine, HelpPrintsTheUsageAndExits0) {
  for (const char* flag : {"--help", "-h"}) {
    std::vector<std::string> args = {flag};
    AppResult r = AppProcess().Run(args);
    EXPECT_EQ(r.status, 0) << Describe(args, r);
    EXPECT_EQ(r.out.rfind("usage: webfling [options]\n", 0), 0u) << r.out;
    for (const char* documented : {"--headless", "--frames", "--data-dir", "--set", "--script", "--record",
                                   "--screenshot", "--dump-state", "--validate-assets", "--reset"})
      EXPECT_NE(r.out.find(documented), std::string::npos) << documented;
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
}  // namespace wf::test
