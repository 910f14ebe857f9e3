// The physics heap: a given-back block is handed out again for a request of its size class,
// blocks are aligned for Bullet's vectors, sizes of different classes never share a block, and
// blocks from plain malloc (taken before the heap was installed) go back to free().
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/physics/BulletHeap.h"

namespace wf {
namespace {

TEST(BulletHeap, GivenBackBlocksAreReusedWithinTheirClass) {
  struct Case {
    size_t first, again;  // the second request falls in the first one's class
  };
  const Case cases[] = {{1, 16}, {100, 97}, {256, 241}, {300, 512}, {5000, 8000}, {60000, 65536}};
  for (const Case& c : cases) {
    void* a = BulletHeap::Take(c.first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u) << c.first;
    std::memset(a, 0xab, c.first);  // the whole request is usable
    BulletHeap::Give(a);
    void* b = BulletHeap::Take(c.again);
    EXPECT_EQ(a, b) << c.first << " then " << c.again;
    std::memset(b, 0xcd, c.again);
    BulletHeap::Give(b);
  }
}

TEST(BulletHeap, OtherClassesAndLargeBlocksGetTheirOwn) {
  void* small = BulletHeap::Take(32);
  BulletHeap::Give(small);
  void* bigger = BulletHeap::Take(48);  // the next class up
  EXPECT_NE(bigger, small);
  void* huge = BulletHeap::Take(1 << 20);  // past the largest class: straight from malloc
  ASSERT_NE(huge, nullptr);
  std::memset(huge, 0, 1 << 20);
  BulletHeap::Give(huge);
  BulletHeap::Give(bigger);
  BulletHeap::Give(nullptr);
}

TEST(BulletHeap, BlocksFromPlainMallocGoBackToFree) {
  for (size_t size : {8, 64, 4096}) {
    void* plain = std::malloc(size);
    ASSERT_NE(plain, nullptr);
    std::memset(plain, 0, size);
    BulletHeap::Give(plain);  // freed, never put on a free list
    void* next = BulletHeap::Take(size);
    EXPECT_NE(next, plain) << size;
    BulletHeap::Give(next);
  }
}

}  // namespace
}  // namespace wf
