// BulletHeap: the blocks Bullet takes (bodies, shapes, broadphase proxies, constraints, its
// arrays) come from free lists of a few size classes that are refilled from malloc but never
// given back, so bodies re-added and joints rebuilt in play reuse blocks instead of taking new
// ones. Installed once, at load time, before any Bullet object exists; a block taken before
// (or one too large for a class) goes straight back to free().
#pragma once
#include <cstddef>

namespace wf::BulletHeap {

void Install();

// For tests: a block of at least `size` bytes, and giving it back.
void* Take(size_t size);
void Give(void* block);

}  // namespace wf::BulletHeap
