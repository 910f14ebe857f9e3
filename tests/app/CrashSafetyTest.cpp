// The game killed with SIGKILL at random moments, over and over: both databases stay intact,
// stored progress never goes back, no file is moved aside as damaged, and the next start plays.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <random>

#include <nlohmann/json.hpp>

#include "app/AppProcess.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

constexpr int KILLS = 12;

// Opens a database read-only and runs the full integrity check; "" when it passes.
std::string IntegrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::string why = db ? sqlite3_errmsg(db) : "cannot open";
    sqlite3_close(db);
    return why;
  }
  std::string verdict;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "NULL";
        return 0;
      },
      &verdict, nullptr);
  sqlite3_close(db);
  return verdict == "ok" ? "" : verdict;
}

// The stored int values (progress and counters) of a settings file.
std::map<std::string, long long> StoredInts(const std::string& path) {
  std::map<std::string, long long> values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(
        db, "SELECT key, value FROM settings WHERE type = 'int'",
        [](void* out, int, char** v, char**) {
          if (v[0] && v[1]) (*static_cast<std::map<std::string, long long>*>(out))[v[0]] = std::atoll(v[1]);
          return 0;
        },
        &values, nullptr);
  sqlite3_close(db);
  return values;
}

TEST(AppCrashSafety, KilledAtRandomMomentsItKeepsEverything) {
  ScratchFolder dir;
  const std::string data = dir / "data";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("kill moments drawn with seed " + std::to_string(seed));
  std::mt19937 draw(seed);
  std::uniform_int_distribution<int> moment(50, 1500);  // ms after the start: set-up, play, clears

  std::map<std::string, long long> best;
  for (int i = 0; i < KILLS; ++i) {
    SCOPED_TRACE("kill " + std::to_string(i));
    std::vector<std::string> args = {"--headless", "--autoplay",      "--frames",   "10000000",
                                     "--seed",     std::to_string(i), "--data-dir", data};
    AppResult r = AppProcess().SetKillAfterMilliseconds(moment(draw)).Run(args);
    ASSERT_TRUE(r.timedOut) << Describe(args, r);
    if (!std::filesystem::exists(data + "/settings.db")) continue;  // killed before it was made
    EXPECT_EQ(IntegrityOf(data + "/settings.db"), "");
    if (std::filesystem::exists(data + "/services.db")) {
      EXPECT_EQ(IntegrityOf(data + "/services.db"), "");
    }
    for (const auto& [key, value] : StoredInts(data + "/settings.db")) {
      if (key != "currentStage" && key != "humanKillNum") continue;
      EXPECT_GE(value, best[key]) << key << " went back";
      best[key] = std::max(best[key], value);
    }
    for (const std::string& name : dir.List("data"))
      EXPECT_EQ(name.find("unusable"), std::string::npos) << name << " was moved aside";
  }

  std::vector<std::string> args = {"--headless", "--autoplay", "--frames",    "120",
                                   "--data-dir", data,         "--dump-state"};
  AppResult r = AppProcess().Run(args);
  ASSERT_EQ(r.status, 0) << Describe(args, r);
  nlohmann::json dump = nlohmann::json::parse(r.out, nullptr, false);
  EXPECT_EQ(dump.value("frames", nlohmann::json()), nlohmann::json(120)) << r.out;
  EXPECT_EQ(dump.value("errors", nlohmann::json()), nlohmann::json(0)) << r.err;
  EXPECT_GE(dump["settings"].value("currentStage", 0), best["currentStage"]);
}

}  // namespace
}  // namespace wf::test
