// Bullet's heap: one process-wide block pool, installed once.
#include <gtest/gtest.h>

#include "platform/physics/BulletHeap.h"
#include "platform/scene/BlockPool.h"

namespace wf {
namespace {

TEST(BulletHeap, IsOnePoolOnceInstalled) {
  BulletHeap::Install();
  BulletHeap::Install();
  void* a = BulletHeap::Pool().Take(40);
  EXPECT_TRUE(BulletHeap::Pool().Owns(a));
  BulletHeap::Pool().Give(a);
}

}  // namespace
}  // namespace wf
