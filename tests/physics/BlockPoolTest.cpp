// The block pool behind Bullet's heap: given-back blocks are handed out again within their class,
// a class that runs dry takes another arena, a full arena table and oversized requests fall back
// to malloc, and a block the pool does not hold is passed to free() without the pool reading
// anything beside it (the sanitizer build checks that part).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "platform/physics/BlockPool.h"
#include "platform/physics/BulletHeap.h"

namespace wf {
namespace {

TEST(BlockPool, GivenBackBlocksAreReusedWithinTheirClass) {
  struct Case {
    size_t first, again;  // the second request falls in the first one's class
  };
  const Case cases[] = {{0, 16},    {1, 16},      {100, 97},     {256, 241},
                        {300, 512}, {5000, 8000}, {9000, 16384}, {40000, 65536}};
  BlockPool pool(64);
  for (const Case& c : cases) {
    void* a = pool.Take(c.first);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(pool.Owns(a)) << c.first;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u) << c.first;
    EXPECT_GE(BlockPool::BlockSize(c.first), c.first);
    std::memset(a, 0xab, BlockPool::BlockSize(c.first));  // the whole block is usable
    pool.Give(a);
    void* b = pool.Take(c.again);
    EXPECT_EQ(a, b) << c.first << " then " << c.again;
    pool.Give(b);
  }
}

TEST(BlockPool, OtherClassesGetBlocksOfTheirOwn) {
  BlockPool pool(64);
  void* small = pool.Take(32);
  pool.Give(small);
  void* bigger = pool.Take(48);  // the next class up
  EXPECT_NE(bigger, small);
  EXPECT_EQ(BlockPool::BlockSize(32), 32u);
  EXPECT_EQ(BlockPool::BlockSize(48), 48u);
  EXPECT_EQ(BlockPool::BlockSize(257), 512u);
  pool.Give(bigger);
}

TEST(BlockPool, ARunDryClassTakesAnotherArenaAndKeepsBlocksApart) {
  BlockPool pool(64);
  const size_t size = 4096;
  const size_t perArena = BlockPool::ARENA_BYTES / size;
  std::vector<void*> taken;
  for (size_t i = 0; i < 3 * perArena + 1; ++i) {
    taken.push_back(pool.Take(size));
    ASSERT_TRUE(pool.Owns(taken.back()));
    std::memset(taken.back(), static_cast<int>(i), size);
  }
  EXPECT_EQ(pool.arenaCount(), 4u);
  EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()).size(), taken.size());
  // No block overlaps another: each still holds what was written into it.
  for (size_t i = 0; i < taken.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char*>(taken[i])[size - 1], static_cast<unsigned char>(i)) << i;
  for (void* b : taken) pool.Give(b);
  // Everything given back: the same number of blocks again takes no new arena.
  for (size_t i = 0; i < taken.size(); ++i) taken[i] = pool.Take(size);
  EXPECT_EQ(pool.arenaCount(), 4u);
  for (void* b : taken) pool.Give(b);
}

TEST(BlockPool, AFullArenaTableAndLargeRequestsFallBackToMalloc) {
  BlockPool pool(1);
  void* first = pool.Take(64);
  EXPECT_TRUE(pool.Owns(first));
  void* other = pool.Take(128);  // a second class would need a second arena
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(pool.Owns(other));
  std::memset(other, 0, 128);
  void* huge = pool.Take(BlockPool::LARGEST + 1);
  ASSERT_NE(huge, nullptr);
  EXPECT_FALSE(pool.Owns(huge));
  EXPECT_EQ(BlockPool::BlockSize(BlockPool::LARGEST + 1), 0u);
  std::memset(huge, 0, BlockPool::LARGEST + 1);
  pool.Give(huge);   // freed
  pool.Give(other);  // freed
  pool.Give(first);
  pool.Give(nullptr);
  EXPECT_EQ(pool.Take(64), first);  // the arena's class still works
  EXPECT_EQ(pool.arenaCount(), 1u);
}

TEST(BlockPool, PlainMallocBlocksGoBackToFree) {
  BlockPool pool(8);
  void* mine = pool.Take(64);  // an arena exists, so the address test has something to compare
  for (size_t size : {1, 8, 64, 4096, 70000}) {
    void* plain = std::malloc(size);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(pool.Owns(plain)) << size;
    pool.Give(plain);  // freed, never put on a free list
    // Had it gone on a free list, the next request of its class would get it, outside any arena.
    void* next = pool.Take(size);
    EXPECT_EQ(pool.Owns(next), BlockPool::BlockSize(size) > 0) << size;
    pool.Give(next);
  }
  // An address just past an arena is not the arena's.
  EXPECT_FALSE(pool.Owns(static_cast<char*>(mine) + BlockPool::ARENA_BYTES));
  pool.Give(mine);
}

TEST(BlockPool, BulletHeapIsOnePoolOnceInstalled) {
  BulletHeap::Install();
  BulletHeap::Install();
  void* a = BulletHeap::Pool().Take(40);
  EXPECT_TRUE(BulletHeap::Pool().Owns(a));
  BulletHeap::Pool().Give(a);
}

}  // namespace
}  // namespace wf
