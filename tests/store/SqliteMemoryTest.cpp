// SQLite's pooled heap: blocks by size class (a header of 8 bytes in each), carved side by side
// from shared arenas, freed blocks handed out again, contents kept across a resize, and SQLite
// itself working on it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/store/SqliteMemory.h"

namespace wf {
namespace {

TEST(SqliteMemory, SizeClassesAndReuse) {
  struct Case {
    size_t ask, block;
  } cases[] = {
      {1, 8},         {8, 8},          {9, 24},          {24, 24},         {25, 40},           {1000, 1016},
      {65528, 65528}, {65529, 131064}, {131064, 131064}, {131065, 262136}, {1048568, 1048568}, {1048569, 1048576}};
  for (const Case& c : cases) EXPECT_EQ(SqliteMemory::BlockSize(c.ask), c.block) << c.ask;

  ASSERT_TRUE(SqliteMemory::Install());
  EXPECT_TRUE(SqliteMemory::Install()) << "a second call changes nothing";
  // A freed block of a class is the next one given out for that class.
  void* a = sqlite3_malloc(100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(sqlite3_msize(a), 104u);
  // Blocks of a class that has run dry come from one arena, side by side: the heap is asked for
  // an arena at a time, not for each block.
  // (SQLite may have freed a few of the class already: those come first.)
  std::vector<char*> run;
  for (int i = 0; i < 20; ++i) run.push_back(static_cast<char*>(sqlite3_malloc(3000)));
  int adjacent = 0;
  for (size_t i = 1; i < run.size(); ++i) adjacent += run[i] - run[i - 1] == 4096;
  EXPECT_GE(adjacent, 10);
  for (char* p : run) sqlite3_free(p);
  sqlite3_free(a);
  void* b = sqlite3_malloc(97);
  EXPECT_EQ(b, a);
  // Growing past the class moves the block and keeps what it held; within it, it stays.
  std::memcpy(b, "records", 8);
  EXPECT_EQ(sqlite3_realloc(b, 104), b);
  void* c = sqlite3_realloc(b, 5000);
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(static_cast<char*>(c), "records");
  void* big = sqlite3_realloc(c, 200000);
  ASSERT_NE(big, nullptr);
  EXPECT_STREQ(static_cast<char*>(big), "records");
  EXPECT_EQ(sqlite3_msize(big), 262136u);
  // A big block is kept too: the next request of its size gets it back.
  sqlite3_free(big);
  EXPECT_EQ(sqlite3_malloc(150000), big);
  sqlite3_free(big);
  // Past the largest kept size a block goes back to the heap.
  void* huge = sqlite3_malloc(2 << 20);
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(sqlite3_msize(huge), size_t{2 << 20});
  std::memset(huge, 1, 2 << 20);
  sqlite3_free(huge);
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
