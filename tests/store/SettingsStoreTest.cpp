// The settings store: typed reads, deletes, what reaches the file and when, and persistence
// across store objects and processes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "store/StoreTestSupport.h"

namespace wf {
namespace {

using test::ScratchDir;

// A value of another type reads as the number it holds (a hand-edited file, an old --set), so
// progress is never read as a default and then overwritten; one holding no number reads as the
// default with one warning per key.
TEST(SettingsStore, ReadsTakeTheNumberAValueOfAnotherTypeHolds) {
  SettingsStore s("");
  s.SetInt("i", 3);
  s.SetFloat("f", 2.5f);
  s.SetFloat("whole", 12.0f);
  s.SetString("s", "text");
  s.SetString("twelve", "12");
  s.SetString("half", "12.5");
  s.SetFloat("huge", 3e9f);
  s.SetFloat("nan", std::nanf(""));

  struct Case {
    const char* key;
    int32_t asInt;
    float asFloat;
    std::string asString;
    bool warns;  // reading it as an int or a float logs a line
  };
  // Defaults below: 7, -1.5 and "none".
  const Case cases[] = {
      {"i", 3, 3.0f, "3", false},
      {"f", 2, 2.5f, "2.5", true},  // toward zero, said once
      {"whole", 12, 12.0f, "12", false},
      {"twelve", 12, 12.0f, "12", false},
      {"half", 12, 12.5f, "12.5", true},
      {"s", 7, -1.5f, "text", true},
      {"huge", 7, 3e9f, "3e+09", true},  // beyond an int
      {"nan", 7, std::nanf(""), "nan", true},
      {"absent", 7, -1.5f, "none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Log::ResetCounts();
    EXPECT_EQ(s.GetInt(c.key, 7), c.asInt);
    EXPECT_EQ(s.GetInt(c.key, 7), c.asInt);
    float f = s.GetFloat(c.key, -1.5f);
    if (std::isnan(c.asFloat))
      EXPECT_TRUE(std::isnan(f));
    else
      EXPECT_EQ(f, c.asFloat);
    EXPECT_EQ(s.GetString(c.key, "none"), c.asString);
    EXPECT_EQ(s.HasKey(c.key), std::string(c.key) != "absent");
    EXPECT_EQ(Log::WarningCount(), c.warns ? 1 : 0);
  }
  // Reading never wrote the default back.
  EXPECT_EQ(s.GetString("s"), "text");

  Log::ResetCounts();
  s.SetFloat("i", 0.25f);  // a write replaces the type too, and says so
  EXPECT_EQ(Log::WarningCount(), 1);
  EXPECT_EQ(s.GetFloat("i"), 0.25f);
}

TEST(SettingsStore, ValuesAndTheirTypesSurviveANewStoreObject) {
  ScratchDir dir;
  const std::string nulInside("a\0b", 3);
  const std::string hostileKey = "it's \"x\"); DROP TABLE settings; --";
  const std::map<std::string, SettingsStore::Value> written = {
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
      {"tenth", 0.1f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"inf", -std::numeric_limits<float>::infinity()},
      {"wholeFloat", 2.0f},
      {"empty", std::string()},
      {"utf8", std::string("敵の攻撃")},
      {"nul", nulInside},
      {hostileKey, std::string("'; DELETE FROM settings; --")},
      {"", int32_t{5}},
  };
  {
    SettingsStore s(dir.path());
    for (auto& [k, v] : written) {
      if (auto* i = std::get_if<int32_t>(&v)) s.SetInt(k, *i);
      if (auto* f = std::get_if<float>(&v)) s.SetFloat(k, *f);
      if (auto* t = std::get_if<std::string>(&v)) s.SetString(k, *t);
    }
    s.SetFloat("nan", std::nanf(""));
  }  // the destructor commits
  SettingsStore again(dir.path());
  EXPECT_TRUE(again.recoveredFrom().empty());
  for (auto& [k, v] : written) {
    SCOPED_TRACE(k);
    auto it = again.All().find(k);
    ASSERT_NE(it, again.All().end());
    EXPECT_EQ(it->second.index(), v.index());
    EXPECT_EQ(it->second, v);
  }
  EXPECT_TRUE(std::isnan(again.GetFloat("nan")));
  EXPECT_EQ(again.All().size(), written.size() + 1);
}

TEST(SettingsStore, DeletesReachTheFileAndDeleteAllKeepsLaterWritesOfTheSameFrame) {
  ScratchDir dir;
  {
    SettingsStore s(dir.path());
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.SetString("c", "3");
    s.Flush();
    s.DeleteKey("a");
    s.SetInt("b", 20);
    s.DeleteKey("b");  // set then deleted before the commit: gone
    s.DeleteKey("never");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.GetInt("b", -1), -1);
  }
  {
    SettingsStore s(dir.path());
    EXPECT_EQ(s.All().size(), 1u);
    EXPECT_EQ(s.GetString("c"), "3");
    s.SetInt("x", 9);
    s.Flush();
    s.DeleteAll();
    EXPECT_TRUE(s.All().empty());
    s.SetInt("d", 4);
  }
  SettingsStore s(dir.path());
  EXPECT_EQ(s.All(), (std::map<std::string, SettingsStore::Value>{{"d", int32_t{4}}}));
}

// A commit's change records are kept and reused by later frames under other keys (long ones
// too): every frame's changes, and only those, must still reach the file.
TEST(SettingsStore, ManyFramesOfChangesOverReusedRecordsReachTheFile) {
  using Map = std::map<std::string, SettingsStore::Value>;
  struct Step {
    const char* key;
    std::optional<SettingsStore::Value> value;  // none: delete
  };
  const std::vector<std::vector<Step>> frames = {
      {{"a", int32_t{1}}, {"b", 2.5f}, {"a key longer than any short text", std::string("one")}},
      {{"c", int32_t{3}}},  // a new key in a record the first frame left
      {{"a key longer than any short text", int32_t{7}}, {"another long key, also past it", std::string("x")}},
      {{"b", std::nullopt}, {"d", std::string("a value long enough to live on the heap")}},
      {{"b", int32_t{9}}, {"a", int32_t{1}}},  // "a" unchanged: no record at all
      {},
      {{"c", std::nullopt}, {"e", int32_t{5}}, {"f", int32_t{6}}, {"g", int32_t{7}}},
  };
  ScratchDir dir;
  Map expected;
  {
    SettingsStore s(dir.path());
    for (size_t f = 0; f < frames.size(); ++f) {
      for (const Step& step : frames[f]) {
        if (!step.value) {
          s.DeleteKey(step.key);
          expected.erase(step.key);
        } else if (auto* i = std::get_if<int32_t>(&*step.value)) {
          s.SetInt(step.key, *i);
          expected[step.key] = *i;
        } else if (auto* v = std::get_if<float>(&*step.value)) {
          s.SetFloat(step.key, *v);
          expected[step.key] = *v;
        } else {
          s.SetString(step.key, std::get<std::string>(*step.value));
          expected[step.key] = *step.value;
        }
      }
      s.Flush();
      SettingsStore reader(dir.path());
      EXPECT_EQ(reader.All(), expected) << "after frame " << f;
    }
    EXPECT_EQ(s.All(), expected);
  }
  SettingsStore s(dir.path());
  EXPECT_EQ(s.All(), expected);
}

TEST(SettingsStore, TheFramesWritesReachTheFileTogetherAtFrameEnd) {
  ScratchDir dir;
  World world;
  SettingsStore& s = world.AddSystem<SettingsStore>(dir.path());
  s.SetInt("stage", 12);
  s.SetFloat("gauge", 0.5f);
  s.SetString("flag", "B");
  {
    SettingsStore other(dir.path());  // a second connection sees none of them yet
    EXPECT_TRUE(other.All().empty());
  }
  world.Frame(1 / 60.f);
  SettingsStore other(dir.path());
  EXPECT_EQ(other.All(), s.All());
  EXPECT_EQ(other.All().size(), 3u);
}

TEST(SettingsStore, ASecondProcessReadsWhatTheFirstSaved) {
  ScratchDir dir;
  int rc = test::RunInChild([&] {
    SettingsStore s(dir.path());
    s.SetInt("currentStage", 41);
    s.SetString("who", "child");
    return 0;
  });
  ASSERT_EQ(rc, 0);
  SettingsStore s(dir.path());
  EXPECT_EQ(s.GetInt("currentStage", -1), 41);
  EXPECT_EQ(s.GetString("who"), "child");
}

TEST(SettingsStore, ACrashLosesOnlyTheUncommittedFrame) {
  ScratchDir dir;
  int rc = test::RunInChild([&] {
    std::optional<SettingsStore> s(std::in_place, dir.path());
    s->SetInt("committed", 1);
    s->Flush();
    s->SetInt("committed", 2);
    s->SetInt("pending", 3);
    ::_exit(7);  // no destructor, no final commit
    return 0;
  });
  ASSERT_EQ(rc, 7);
  SettingsStore s(dir.path());
  EXPECT_TRUE(s.recoveredFrom().empty());
  EXPECT_EQ(s.GetInt("committed"), 1);
  EXPECT_FALSE(s.HasKey("pending"));
}

TEST(SettingsStore, TheFileIsPrivateAndWriteAheadLogged) {
  ScratchDir dir;
  const std::string db = dir / "settings.db";
  {
    SettingsStore s(dir.path());
    s.SetInt("k", 1);
    s.Flush();
    EXPECT_EQ(test::Mode(db), 0600u);
    EXPECT_EQ(test::Mode(db + "-wal"), 0600u);
    // Bytes 18 and 19 of the header are the read and write versions: 2 means WAL.
    std::string header = test::ReadAll(db).substr(0, 20);
    ASSERT_EQ(header.size(), 20u);
    EXPECT_EQ(header.compare(0, 16, std::string("SQLite format 3\0", 16)), 0);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
  }
  ::chmod(db.c_str(), 0644);  // e.g. copied in by hand
  SettingsStore s(dir.path());
  EXPECT_EQ(s.GetInt("k"), 1);
  EXPECT_EQ(test::Mode(db), 0600u);
}

TEST(SettingsStore, CurrentIsClearedWhenThatStoreGoes) {
  {
    SettingsStore s("");
    SettingsStore::SetCurrent(&s);
    EXPECT_EQ(SettingsStore::Current(), &s);
  }
  EXPECT_EQ(SettingsStore::Current(), nullptr);
}

}  // namespace
}  // namespace wf
