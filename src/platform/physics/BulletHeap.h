// BulletHeap: Bullet's blocks (bodies, shapes, broadphase proxies, constraints, hull building,
// its arrays) come from one process-wide BlockPool, so bodies re-added, shapes rebuilt and joints
// remade in play reuse blocks instead of taking new ones. Blocks Bullet took before the pool was
// installed are not in its arenas and go back to free().
#pragma once
#include <cstddef>

namespace wf {
class BlockPool;
}

namespace wf::BulletHeap {

// Routes Bullet's allocations through the pool; idempotent.
void Install();
BlockPool& Pool();
void* Take(size_t size);
void Give(void* block);

// For the physics side's own small records and lists (proxies, a collider's handler list), so
// that a body or collider made in play takes its room from the same pool.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
  void deallocate(T* p, size_t) noexcept { Give(p); }
  friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace wf::BulletHeap
