// A settings file that is not a settings database: the game still starts (from defaults), keeps
// the old file byte for byte beside the new one and logs one error saying where it went.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include <nlohmann/json.hpp>

#include "app/DumpRun.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

using nlohmann::json;

std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

// A real settings file from a run of the program, its pages past the header overwritten.
std::string DamagedDatabase() {
  ScratchFolder dir;
  std::vector<std::string> args = {"--headless", "--frames",      "1", "--data-dir", dir.path(),
                                   "--set",      "currentStage=9"};
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 0) << Describe(args, r);
  std::string bytes = ReadAll(dir / "settings.db");
  EXPECT_EQ(bytes.rfind("SQLite format 3", 0), 0u);
  for (size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 37) & 0xff);
  return bytes;
}

std::vector<std::string> MovedAside(const ScratchFolder& dir) {
  std::vector<std::string> aside;
  for (const std::string& name : dir.List()) {
    bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.rfind("settings.db.", 0) == 0 && !companion) aside.push_back(name);
  }
  return aside;
}

std::vector<std::string> ErrorLines(const std::string& log) {
  std::vector<std::string> errors;
  for (const std::string& line : Lines(log))
    if (line.find("[error]") != std::string::npos) errors.push_back(line);
  return errors;
}

json RunAndDump(const ScratchFolder& dir, std::vector<std::string> extra) {
  // A fixed seed: the A/B draws of a fresh store are then the same in every run.
  std::vector<std::string> args = {"--headless", "--frames",   "3",        "--seed",
                                   "7",          "--data-dir", dir.path(), "--dump-state"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunDump(args);
}

TEST(AppSettingsRecovery, GarbageFileIsKeptAsideAndTheGameStarts) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"random bytes", RandomBytes(5000, 7)},
      {"text", "this is not a database\n"},
      {"damaged pages", DamagedDatabase()},
  };
  // What a first start with no settings file holds: the shipped defaults and this run's value.
  ScratchFolder fresh;
  const json defaults = RunAndDump(fresh, {"--set", "kept=1"})["settings"];
  ASSERT_EQ(defaults.value("kept", json()), json(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    WriteAll(dir / "settings.db", c.bytes);

    json first = RunAndDump(dir, {"--set", "kept=1"});
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["settings"], defaults);  // nothing read from the bad file
    EXPECT_EQ(first.value("errors", json()), json(1));

    std::vector<std::string> aside = MovedAside(dir);
    ASSERT_EQ(aside.size(), 1u) << testing::PrintToString(dir.List());
    EXPECT_TRUE(ReadAll(dir / aside[0]) == c.bytes) << "the old file changed on its way aside";

    std::vector<std::string> errors = ErrorLines(ReadAll(dir / "log.txt"));
    ASSERT_EQ(errors.size(), 1u) << ReadAll(dir / "log.txt");
    EXPECT_NE(errors[0].find(dir / aside[0]), std::string::npos) << errors[0];

    // The new file works: the next start reads the value back and logs nothing new.
    json second = RunAndDump(dir, {});
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["settings"], defaults);
    EXPECT_EQ(second.value("errors", json()), json(0));
    EXPECT_EQ(ErrorLines(ReadAll(dir / "log.txt")).size(), 1u);
    EXPECT_EQ(MovedAside(dir), aside);
  }
}

// Two bad files in a row (the same second, likely) both survive under different names.
TEST(AppSettingsRecovery, SecondBadFileDoesNotReplaceTheFirst) {
  ScratchFolder dir;
  const std::string one = RandomBytes(3000, 1), two = RandomBytes(3000, 2);
  WriteAll(dir / "settings.db", one);
  RunAndDump(dir, {});
  WriteAll(dir / "settings.db", two);
  RunAndDump(dir, {});
  std::vector<std::string> aside = MovedAside(dir);
  ASSERT_EQ(aside.size(), 2u) << testing::PrintToString(dir.List());
  std::vector<std::string> kept = {ReadAll(dir / aside[0]), ReadAll(dir / aside[1])};
  EXPECT_TRUE(std::find(kept.begin(), kept.end(), one) != kept.end());
  EXPECT_TRUE(std::find(kept.begin(), kept.end(), two) != kept.end());
  EXPECT_EQ(ErrorLines(ReadAll(dir / "log.txt")).size(), 2u);
}

}  // namespace
}  // namespace wf::test
