// services.db as a file: what stands in its place that is not ours is left alone or moved aside
// untouched, never written to; SQLite's own reason is what the log says; a kind of record that
// keeps failing is logged once, not once per record.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ServicesFixture.h"
#include "platform/services/ServicesDatabase.h"

namespace wf::test {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void Sql(const std::string& path, const char* sql, bool keepLog = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  if (keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

std::vector<std::string> Tables(const std::string& path) {
  std::vector<std::string> names;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(
      db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name",
      [](void* out, int, char** v, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(v[0]);
        return 0;
      },
      &names, nullptr);
  sqlite3_close(db);
  return names;
}

std::vector<std::string> Aside(const ScratchDir& dir) {
  std::vector<std::string> found;
  for (auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().find(".unusable-") != std::string::npos) found.push_back(e.path());
  return found;
}

class ServicesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::ResetCounts();
    ASSERT_TRUE(Log::OpenFile(_logs.path()));
  }
  void TearDown() override { Log::CloseFile(); }
  std::string LogText() { return Bytes(_logs.path() + "/log.txt"); }
  ScratchDir _dir, _logs;
  std::string Path() const { return _dir.path() + "/services.db"; }
};

// A link (even one that points nowhere yet) or a folder in its place: not followed, not moved,
// the reason logged, and this run's records kept in memory.
TEST_F(ServicesFile, WhatIsNotAPlainFileIsLeftAloneWithTheReason) {
  const std::string outside = _logs.path() + "/outside.db";
  fs::create_symlink(outside, Path());
  {
    ServicesDatabase db(_dir.path());
    EXPECT_TRUE(db.InsertEvent("Stage_Start", {{"Stage", 1}}));
    EXPECT_EQ(db.ReadEvents(db.runId()).size(), 1u);
  }
  EXPECT_FALSE(fs::exists(outside)) << "a database was written through the link";
  EXPECT_TRUE(fs::is_symlink(Path()));
  EXPECT_TRUE(Aside(_dir).empty());
  EXPECT_NE(LogText().find("it is a symbolic link, which is not followed"), std::string::npos) << LogText();

  fs::remove(Path());
  fs::create_directory(Path());
  { ServicesDatabase db(_dir.path()); }
  EXPECT_TRUE(fs::is_directory(Path()));
  EXPECT_TRUE(Aside(_dir).empty());
  EXPECT_NE(LogText().find("it is a folder, not a file"), std::string::npos) << LogText();
}

// Another program's database, or tables of our names in another shape: moved aside exactly as
// they were, nothing added to them.
TEST_F(ServicesFile, ForeignTablesAreMovedAsideUnchanged) {
  struct Case {
    const char* what;
    const char* sql;
    const char* why;
  } cases[] = {
      {"another schema", "CREATE TABLE notes(text); INSERT INTO notes VALUES('keep');",
       "it is some other database: it has a table \"notes\""},
      {"our name, another shape", "CREATE TABLE runs(x, y); INSERT INTO runs VALUES(1, 2);", "unexpected tables"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(_dir.path());
    fs::create_directories(_dir.path());
    Sql(Path(), c.sql);
    const std::string before = Bytes(Path());
    const std::vector<std::string> tables = Tables(Path());
    std::string movedTo;
    {
      ServicesDatabase db(_dir.path());
      movedTo = db.recoveredFrom();
      EXPECT_TRUE(db.InsertEvent("Stage_Start", {{"Stage", 1}}));
    }
    ASSERT_FALSE(movedTo.empty());
    EXPECT_EQ(Bytes(movedTo), before);
    EXPECT_EQ(Tables(movedTo), tables);
    EXPECT_NE(LogText().find(c.why), std::string::npos) << LogText();
  }
}

// A log left behind by some other database is never replayed into a new services.db.
TEST_F(ServicesFile, AStaleLogWithoutItsDatabaseIsMovedAsideNotReplayed) {
  const std::string other = _dir.path() + "/other.db";
  Sql(other, "PRAGMA journal_mode=WAL; CREATE TABLE notes(text); INSERT INTO notes VALUES('not ours');", true);
  ASSERT_TRUE(fs::exists(other + "-wal"));
  fs::rename(other + "-wal", Path() + "-wal");
  const std::string log = Bytes(Path() + "-wal");
  {
    ServicesDatabase db(_dir.path());
    EXPECT_TRUE(db.recoveredFrom().empty());
    EXPECT_TRUE(db.InsertEvent("Stage_Start", {{"Stage", 1}}));
  }
  std::vector<std::string> tables = Tables(Path());
  EXPECT_EQ(std::count(tables.begin(), tables.end(), "notes"), 0);
  std::vector<std::string> aside = Aside(_dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Bytes(aside[0]), log);
}

// A table that refuses every row: SQLite's reason in one line for the first failure, one line when
// it works again, nothing for each record in between.
TEST_F(ServicesFile, AFailingKindOfRecordIsLoggedOnceWithSqlitesReason) {
  {
    ServicesDatabase db(_dir.path());
    db.Commit();
  }
  Sql(Path(),
      "CREATE TRIGGER no_events BEFORE INSERT ON events BEGIN SELECT RAISE(ABORT, 'events are frozen'); END;");
  ServicesDatabase db(_dir.path());
  Log::ResetCounts();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(db.InsertEvent("Stage_Start", {{"Stage", i}}));
  EXPECT_TRUE(db.SetUserProperty("group", "a")) << "other kinds are not held back";
  EXPECT_EQ(Log::ErrorCount(), 1);
  const std::string text = LogText();
  EXPECT_NE(text.find("events are frozen"), std::string::npos) << text;
  EXPECT_EQ(text.find("not an error"), std::string::npos) << text;
  db.Commit();
  Sql(Path(), "DROP TRIGGER no_events;");
  EXPECT_TRUE(db.InsertEvent("Stage_Start", {{"Stage", 9}}));
  EXPECT_NE(LogText().find("event records are stored again"), std::string::npos) << LogText();
}

}  // namespace
}  // namespace wf::test
