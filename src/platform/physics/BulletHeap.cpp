#include "platform/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <new>

#include "platform/scene/BlockPool.h"

namespace wf::BulletHeap {

namespace {
// Up to 256 MB of pooled blocks; past that Bullet's requests go to malloc.
constexpr size_t MAX_ARENAS = 1024;

void* Alloc(size_t size) { return Pool().Take(size); }
void Free(void* block) { Pool().Give(block); }
}  // namespace

void* Take(size_t size) {
  void* block = Pool().Take(size);
  if (!block) throw std::bad_alloc();
  return block;
}
void Give(void* block) { Pool().Give(block); }

BlockPool& Pool() {
  // Never destroyed: Bullet may give blocks back while the process exits.
  union Holder {
    Holder() : pool(MAX_ARENAS) {}
    ~Holder() {}
    BlockPool pool;
  };
  static Holder holder;
  return holder.pool;
}

void Install() {
  static const bool installed = [] {
    Pool();
    btAlignedAllocSetCustom(Alloc, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace wf::BulletHeap
