// A damaged settings file is moved aside untouched, the game starts from defaults, and the error
// line says where the old file went; one that only cannot be opened is left where it is.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "store/StoreTestSupport.h"

namespace wf {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// A real settings file of several pages (so that cutting it loses pages, not just the header).
std::string MakeRealFile(const ScratchDir& dir) {
  {
    SettingsStore s(dir.path());
    for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  }
  return test::ReadAll(dir / "settings.db");
}

std::string Garbage(size_t n) {
  std::string bytes(n, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  return bytes;
}

struct BadFile {
  const char* name;
  // Puts the bad file in place and returns the bytes that must survive.
  std::string (*make)(const ScratchDir& dir);
};

const BadFile BAD_FILES[] = {
    {"Garbage",
     [](const ScratchDir& d) {
       std::string bytes = Garbage(8192);
       test::WriteAll(d / "settings.db", bytes);
       return bytes;
     }},
    {"TextFile",
     [](const ScratchDir& d) {
       std::string bytes = "{\"currentStage\": 12}\n";
       test::WriteAll(d / "settings.db", bytes);
       return bytes;
     }},
    {"CutInsideTheHeader",
     [](const ScratchDir& d) {
       std::string bytes = MakeRealFile(d).substr(0, 60);
       test::WriteAll(d / "settings.db", bytes);
       return bytes;
     }},
    {"CutInsideThePages",
     [](const ScratchDir& d) {
       std::string full = MakeRealFile(d);
       std::string bytes = full.substr(0, full.size() / 2 + 100);
       test::WriteAll(d / "settings.db", bytes);
       return bytes;
     }},
    {"PagesOverwritten",
     [](const ScratchDir& d) {
       std::string bytes = MakeRealFile(d);
       std::string junk = Garbage(4096);
       bytes.replace(4096, junk.size(), junk);  // the header survives, the first table page not
       test::WriteAll(d / "settings.db", bytes);
       return bytes;
     }},
    {"GarbageWithALeftoverLog",
     [](const ScratchDir& d) {
       std::string bytes = Garbage(4096);
       test::WriteAll(d / "settings.db", bytes);
       test::WriteAll(d / "settings.db-wal", "old log");
       return bytes;
     }},
};

class SettingsRecovery : public ::testing::TestWithParam<BadFile> {
 protected:
  void SetUp() override { Log::ResetCounts(); }
  void TearDown() override { Log::CloseFile(); }

  // Opens the store on the bad file with the log going to its own folder; returns the log text.
  std::string OpenAndLog(std::string& recoveredFrom, bool& startedEmpty) {
    EXPECT_TRUE(Log::OpenFile(_logs.path()));
    {
      SettingsStore s(_dir.path());
      recoveredFrom = s.recoveredFrom();
      startedEmpty = s.All().empty();
      s.SetInt("afterRecovery", 5);
    }
    Log::CloseFile();
    return test::ReadAll(_logs / "log.txt");
  }

  ScratchDir _dir, _logs;
};

TEST_P(SettingsRecovery, MovesTheFileAsideUntouchedAndStartsFromDefaults) {
  const std::string kept = GetParam().make(_dir);
  const bool hadLog = fs::exists(_dir / "settings.db-wal");

  std::string aside;
  bool startedEmpty = false;
  std::string log = OpenAndLog(aside, startedEmpty);

  ASSERT_FALSE(aside.empty());
  EXPECT_TRUE(startedEmpty);
  EXPECT_EQ(fs::path(aside).parent_path(), fs::path(_dir.path()));
  EXPECT_TRUE(test::ReadAll(aside) == kept);
  if (hadLog) {
    EXPECT_EQ(test::ReadAll(aside + "-wal"), "old log");
  }
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_NE(log.find("[error]"), std::string::npos) << log;
  EXPECT_NE(log.find(aside), std::string::npos) << log;

  // The fresh file works, and the next start neither recovers again nor touches the kept file.
  SettingsStore again(_dir.path());
  EXPECT_TRUE(again.recoveredFrom().empty());
  EXPECT_EQ(again.GetInt("afterRecovery"), 5);
  EXPECT_TRUE(test::ReadAll(aside) == kept);
  EXPECT_EQ(test::Mode(_dir / "settings.db"), 0600u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, SettingsRecovery, ::testing::ValuesIn(BAD_FILES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsRecoveryNaming, ASecondRecoveryKeepsTheFirstOldFile) {
  ScratchDir dir;
  test::WriteAll(dir / "settings.db", "first bad file");
  std::string first = SettingsStore(dir.path()).recoveredFrom();
  test::WriteAll(dir / "settings.db", "second bad file");
  std::string second = SettingsStore(dir.path()).recoveredFrom();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(test::ReadAll(first), "first bad file");
  EXPECT_EQ(test::ReadAll(second), "second bad file");
}

// What cannot be opened is not damage: it stays where it is, untouched, the error line says why
// and the run keeps its settings in memory. Root opens every file, so each case runs in a child
// that has given up root.
TEST(SettingsRecoveryUnavailable, AFileThatCannotBeOpenedIsLeftInPlaceWithTheReason) {
  struct Case {
    const char* name;
    void (*make)(const ScratchDir& dir);
    const char* why;
  };
  const Case cases[] = {
      {"unreadable",
       [](const ScratchDir& d) {
         test::WriteAll(d / "settings.db", "valid or not, nobody can read this");
         ::chmod((d / "settings.db").c_str(), 0);
       },
       "cannot open it for reading and writing: Permission denied"},
      {"a folder",
       [](const ScratchDir& d) {
         fs::create_directory(d / "settings.db");
         test::WriteAll(d / "settings.db/inside.txt", "keep me");
       },
       "it is a folder, not a file"},
      {"a link",
       [](const ScratchDir& d) {
         test::WriteAll(d / "elsewhere.db", "");
         fs::create_symlink(d / "elsewhere.db", d / "settings.db");
       },
       "it is a symbolic link, which is not followed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir, logs;
    c.make(dir);
    auto before = [&] {
      std::string names;
      for (auto& e : fs::directory_iterator(dir.path())) names += e.path().filename().string() + " ";
      return names;
    };
    std::string listed = before();
    bool root = ::geteuid() == 0;
    if (root) {
      ::chmod(dir.path().c_str(), 0777);
      ::chmod(logs.path().c_str(), 0777);
    }
    int rc = test::RunInChild([&] {
      if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
      Log::ResetCounts();
      if (!Log::OpenFile(logs.path())) return 11;
      SettingsStore s(dir.path());
      if (!s.recoveredFrom().empty()) return 12;
      s.SetInt("k", 2);
      s.Flush();
      if (s.GetInt("k") != 2) return 13;
      return Log::ErrorCount() == 1 ? 0 : 14;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(before(), listed);  // nothing moved aside, nothing created
    std::string log = test::ReadAll(logs / "log.txt");
    EXPECT_NE(log.find(c.why), std::string::npos) << log;
    EXPECT_NE(log.find("in memory only"), std::string::npos) << log;
  }
}

// A data folder reached through a link (a folder on another disk) is used like any other.
TEST(SettingsStoreThroughALink, SettingsAreKeptWhenTheFolderIsALink) {
  ScratchDir dir;
  fs::create_directory(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "link");
  Log::ResetCounts();
  {
    SettingsStore s(dir / "link");
    s.SetInt("currentStage", 4);
  }
  SettingsStore again(dir / "link/");
  EXPECT_EQ(again.GetInt("currentStage"), 4);
  EXPECT_TRUE(again.recoveredFrom().empty());
  EXPECT_EQ(Log::ErrorCount(), 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "real/settings.db"));
  for (auto& e : fs::directory_iterator(dir / "real"))
    EXPECT_EQ(e.path().filename().string().find("unusable"), std::string::npos) << e.path();
}

TEST(SettingsRecoveryUnavailable, AMissingFolderKeepsTheRunsSettingsInMemory) {
  ScratchDir dir;
  const std::string missing = dir / "no/such/folder";
  Log::ResetCounts();
  SettingsStore s(missing);
  EXPECT_EQ(Log::ErrorCount(), 1);
  EXPECT_TRUE(s.recoveredFrom().empty());
  s.SetInt("k", 2);  // kept in memory for this run
  s.Flush();
  EXPECT_EQ(s.GetInt("k"), 2);
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace wf
