// BulletHeap: Bullet's blocks (bodies, shapes, broadphase proxies, constraints, hull building,
// its arrays) come from one process-wide BlockPool, so bodies re-added, shapes rebuilt and joints
// remade in play reuse blocks instead of taking new ones. Blocks Bullet took before the pool was
// installed are not in its arenas and go back to free().
#pragma once

namespace wf {
class BlockPool;
}

namespace wf::BulletHeap {

// Routes Bullet's allocations through the pool; idempotent.
void Install();
BlockPool& Pool();

}  // namespace wf::BulletHeap
