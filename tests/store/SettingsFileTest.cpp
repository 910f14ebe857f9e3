// The settings file as other programs may leave it: locked by another connection, of another
// shape, or edited by hand. These reach into the file with SQLite directly.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "store/StoreTestSupport.h"

namespace wf {
namespace {

using test::ScratchDir;

// A raw SQLite connection plays the other program: it holds the write lock, creates foreign tables
// or inserts odd rows, and the settings store is then checked against the same file. The
// connection closes when its scope ends, so the inner blocks decide who has the file open at each
// step. Results are confirmed through a second store, the raw bytes or a direct query, not just
// the store's memory.
struct Connection {
  explicit Connection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~Connection() { sqlite3_close(db); }
  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  sqlite3* db = nullptr;
};

TEST(SettingsFile, ACommitBlockedByAnotherWriterIsKeptAndRetried) {
  ScratchDir dir;
  SettingsStore store(dir.path());
  Connection other(dir / "settings.db");
  // BEGIN IMMEDIATE takes the write lock at once, without writing anything, so the store's commits
  // fail until the COMMIT below.
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);

  Log::ResetCounts();
  store.SetInt("a", 1);
  store.Flush();
  store.SetInt("b", 2);
  store.Flush();
  EXPECT_EQ(Log::ErrorCount(), 1);  // one line for the run of failures, not one a frame
  EXPECT_EQ(store.GetInt("a"), 1);  // reads are unaffected

  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  // Nothing new is set before this flush, so both values must come from the commits that failed
  // earlier.
  store.Flush();
  SettingsStore reader(dir.path());
  EXPECT_EQ(reader.GetInt("a"), 1);
  EXPECT_EQ(reader.GetInt("b"), 2);
  EXPECT_EQ(Log::ErrorCount(), 1);
}

TEST(SettingsFile, ADatabaseOfAnotherShapeIsMovedAsideUnchanged) {
  const char* foreign[] = {
      "CREATE TABLE settings (name TEXT, v INTEGER); INSERT INTO settings VALUES ('stage', 3)",
      "CREATE TABLE scores (run INTEGER, best REAL); INSERT INTO scores VALUES (1, 2.5)",
  };
  for (const char* sql : foreign) {
    SCOPED_TRACE(sql);
    ScratchDir dir;
    {
      Connection other(dir / "settings.db");
      ASSERT_EQ(other.Exec(sql), SQLITE_OK);
    }
    // The bytes are read after the connection has closed and before the store opens, giving a
    // settled copy to compare with.
    const std::string bytes = test::ReadAll(dir / "settings.db");
    SettingsStore s(dir.path());
    ASSERT_FALSE(s.recoveredFrom().empty());
    EXPECT_TRUE(s.All().empty());
    EXPECT_TRUE(test::ReadAll(s.recoveredFrom()) == bytes);  // not even switched to WAL
  }
}

TEST(SettingsFile, AHandEditedRowThatDoesNotMatchItsTypeIsSkippedAndKept) {
  ScratchDir dir;
  { SettingsStore(dir.path()).SetInt("good", 1); }
  {
    Connection other(dir / "settings.db");
    // The second value exceeds the 32-bit maximum of 2147483647, so it must be refused rather than
    // cut down to fit.
    ASSERT_EQ(other.Exec("INSERT INTO settings VALUES ('bad', 'int', 'twelve');"
                         "INSERT INTO settings VALUES ('huge', 'int', 5000000000)"),
              SQLITE_OK);
  }
  Log::ResetCounts();
  {
    SettingsStore s(dir.path());
    EXPECT_TRUE(s.recoveredFrom().empty());
    EXPECT_EQ(s.GetInt("good"), 1);
    EXPECT_FALSE(s.HasKey("bad"));
    EXPECT_EQ(s.GetInt("huge", -1), -1);
    EXPECT_EQ(Log::WarningCount(), 2);
    s.SetInt("good", 2);
  }
  Connection other(dir / "settings.db");
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(other.db, "SELECT count(*) FROM settings", -1, &q, nullptr);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  // Three rows remain, good, bad and huge: saving good again must not erase those the store
  // skipped.
  EXPECT_EQ(sqlite3_column_int(q, 0), 3);
  sqlite3_finalize(q);
}

}  // namespace
}  // namespace wf
