// SQLite's pooled heap: blocks by size class, freed blocks handed out again, contents kept
// across a resize, and SQLite itself working on it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>

#include "platform/store/SqliteMemory.h"

namespace wf {
namespace {

TEST(SqliteMemory, SizeClassesAndReuse) {
  struct Case {
    size_t ask, block;
  } cases[] = {{1, 16}, {16, 16}, {17, 32}, {1000, 1024}, {65536, 65536}, {65537, 65544}};
  for (const Case& c : cases) EXPECT_EQ(SqliteMemory::BlockSize(c.ask), c.block) << c.ask;

  ASSERT_TRUE(SqliteMemory::Install());
  EXPECT_TRUE(SqliteMemory::Install()) << "a second call changes nothing";
  // A freed block of a class is the next one given out for that class.
  void* a = sqlite3_malloc(100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(sqlite3_msize(a), 128u);
  sqlite3_free(a);
  void* b = sqlite3_malloc(120);
  EXPECT_EQ(b, a);
  // Growing past the class moves the block and keeps what it held; within it, it stays.
  std::memcpy(b, "records", 8);
  EXPECT_EQ(sqlite3_realloc(b, 128), b);
  void* c = sqlite3_realloc(b, 5000);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(static_cast<char*>(c), "records");
  void* big = sqlite3_realloc(c, 200000);
  ASSERT_NE(big, nullptr);
  EXPECT_STREQ(static_cast<char*>(big), "records");
  sqlite3_free(big);
}

TEST(SqliteMemory, ADatabaseRunsOnIt) {
  ASSERT_TRUE(SqliteMemory::Install());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE t(v TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < 2000) INSERT INTO t SELECT printf('%0500d', i) FROM n;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*), max(v) FROM t", -1, &q, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(q, 0), 2000);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 1))), std::string(496, '0') + "2000");
  sqlite3_finalize(q);
  sqlite3_close(db);
}

}  // namespace
}  // namespace wf
