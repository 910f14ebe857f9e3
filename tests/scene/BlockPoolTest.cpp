// The block pool behind Bullet's and SQLite's heaps and the tween nodes: given-back blocks are
// handed out again within their class, a class that runs dry takes another arena (of the size
// the pool was given), a full arena table and oversized requests fall back to malloc, a block the
// pool does not hold is passed to free() without the pool reading anything beside it, and under
// the sanitizer a block not handed out is poisoned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "platform/scene/BlockPool.h"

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

TEST(BlockPool, ArenasOfAChosenSize) {
  for (size_t arenaBytes : {BlockPool::LARGEST, size_t{128 * 1024}, BlockPool::ARENA_BYTES}) {
    BlockPool pool(16, arenaBytes);
    EXPECT_EQ(pool.arenaBytes(), arenaBytes);
    const size_t perArena = arenaBytes / 4096;
    std::vector<void*> taken;
    for (size_t i = 0; i < perArena + 1; ++i) taken.push_back(pool.Take(4096));
    EXPECT_EQ(pool.arenaCount(), 2u) << arenaBytes;
    // Handed out from the arena's start, one after another.
    EXPECT_EQ(static_cast<char*>(taken[1]) - static_cast<char*>(taken[0]), 4096) << arenaBytes;
    for (void* b : taken) pool.Give(b);
  }
  BlockPool tooSmall(4, 1000);  // an arena holds at least one block of the largest class
  EXPECT_EQ(tooSmall.arenaBytes(), BlockPool::LARGEST);
  void* largest = tooSmall.Take(BlockPool::LARGEST);
  EXPECT_TRUE(tooSmall.Owns(largest));
  tooSmall.Give(largest);
}

TEST(BlockPool, ContainersTakeTheirRoomFromThePool) {
  BlockPool pool(16, BlockPool::LARGEST);  // an arena for each class the growing list passes through
  std::vector<int, BlockPool::Allocator<int>> numbers{BlockPool::Allocator<int>(pool)};
  for (int i = 0; i < 1000; ++i) numbers.push_back(i);
  EXPECT_TRUE(pool.Owns(numbers.data()));
  EXPECT_EQ(numbers[999], 999);
  const void* room = numbers.data();
  numbers = decltype(numbers)(BlockPool::Allocator<int>(pool));
  // The freed room is the next block of its class.
  void* again = pool.Take(1024 * sizeof(int));
  EXPECT_EQ(again, room);
  pool.Give(again);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlockPool, BlocksNotHandedOutArePoisoned) {
  BlockPool pool(4);
  char* block = static_cast<char*>(pool.Take(100));
  char* untouched = block + BlockPool::BlockSize(100);  // the arena's next block, not handed out
  EXPECT_FALSE(__asan_region_is_poisoned(block, 100));
  EXPECT_TRUE(__asan_address_is_poisoned(untouched));
  pool.Give(block);
  // A use after Give is caught: every byte of the block, the free-list link included.
  for (size_t at : {size_t{0}, size_t{8}, size_t{99}}) EXPECT_TRUE(__asan_address_is_poisoned(block + at)) << at;
  char* again = static_cast<char*>(pool.Take(100));
  EXPECT_EQ(again, block);
  EXPECT_FALSE(__asan_region_is_poisoned(again, 112));
  pool.Give(again);
}
#endif

}  // namespace
}  // namespace wf
