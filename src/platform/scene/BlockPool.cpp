#include "platform/scene/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define WF_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define WF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define WF_POISON(p, n) ((void)(p), (void)(n))
#define WF_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace wf {

namespace {

// 16-byte steps up to 256 bytes, then doubling up to the largest class.
constexpr size_t STEP = 16, SMALL_MAX = 256, SMALL_CLASSES = SMALL_MAX / STEP;

// -1 when too large for any class.
int ClassOf(size_t size) {
  if (size > BlockPool::LARGEST) return -1;
  if (size <= SMALL_MAX) return size == 0 ? 0 : static_cast<int>((size - 1) / STEP);
  int c = static_cast<int>(SMALL_CLASSES);
  for (size_t bytes = 2 * SMALL_MAX; bytes < size; bytes *= 2) ++c;
  return c;
}

constexpr size_t ClassBytes(size_t c) {
  return c < SMALL_CLASSES ? (c + 1) * STEP : (2 * SMALL_MAX) << (c - SMALL_CLASSES);
}

// A free block holds the link to the next one in its first bytes (poisoned again after).
void* Next(void* block) {
  WF_UNPOISON(block, sizeof(void*));
  void* next;
  std::memcpy(&next, block, sizeof next);
  return next;
}
void SetNext(void* block, void* next) {
  WF_UNPOISON(block, sizeof(void*));
  std::memcpy(block, &next, sizeof next);
}

}  // namespace

BlockPool::BlockPool(size_t maxArenas, size_t arenaBytes)
    : _arenas(std::make_unique<Arena[]>(maxArenas)),
      _maxArenas(maxArenas),
      _arenaBytes(std::max(arenaBytes, LARGEST) / STEP * STEP) {
  static_assert(ClassBytes(CLASSES - 1) == LARGEST, "the classes end at the largest");
}

BlockPool::~BlockPool() {
  for (size_t i = 0; i < _arenaCount; ++i) {
    void* memory = reinterpret_cast<void*>(_arenas[i].base);
    WF_UNPOISON(memory, _arenaBytes);
    std::free(memory);
  }
}

size_t BlockPool::BlockSize(size_t size) {
  const int c = ClassOf(size);
  return c < 0 ? 0 : ClassBytes(static_cast<size_t>(c));
}

const BlockPool::Arena* BlockPool::Find(uintptr_t p) const {
  // The last arena starting at or below p.
  size_t lo = 0, hi = _arenaCount;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (_arenas[mid].base <= p)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return nullptr;
  const Arena& a = _arenas[lo - 1];
  return p - a.base < _arenaBytes ? &a : nullptr;
}

bool BlockPool::Grow(size_t sizeClass) {
  if (_arenaCount == _maxArenas) return false;
  void* memory = std::malloc(_arenaBytes);  // 16-byte aligned, as every class size is a multiple of 16
  if (!memory) return false;
  WF_POISON(memory, _arenaBytes);
  const auto base = reinterpret_cast<uintptr_t>(memory);
  size_t at = _arenaCount;
  while (at > 0 && _arenas[at - 1].base > base) {
    _arenas[at] = _arenas[at - 1];
    --at;
  }
  _arenas[at] = Arena{base, static_cast<uint8_t>(sizeClass)};
  ++_arenaCount;
  const size_t bytes = ClassBytes(sizeClass);
  _carve[sizeClass] = static_cast<char*>(memory);
  _carveEnd[sizeClass] = static_cast<char*>(memory) + _arenaBytes / bytes * bytes;
  return true;
}

void* BlockPool::Take(size_t size) {
  const int c = ClassOf(size);
  if (c >= 0) {
    std::lock_guard guard(_lock);
    const auto sc = static_cast<size_t>(c);
    void* block = nullptr;
    if (_free[sc]) {
      block = _free[sc];
      _free[sc] = Next(block);
    } else if (_carve[sc] != _carveEnd[sc] || Grow(sc)) {
      block = _carve[sc];
      _carve[sc] += ClassBytes(sc);
    }
    if (block) {
      WF_UNPOISON(block, ClassBytes(sc));
      return block;
    }
  }
  return std::malloc(size == 0 ? 1 : size);
}

void BlockPool::Give(void* block) {
  if (!block) return;
  {
    std::lock_guard guard(_lock);
    if (const Arena* a = Find(reinterpret_cast<uintptr_t>(block))) {
      SetNext(block, _free[a->sizeClass]);
      _free[a->sizeClass] = block;
      WF_POISON(block, ClassBytes(a->sizeClass));
      return;
    }
  }
  std::free(block);
}

bool BlockPool::Owns(const void* block) const {
  std::lock_guard guard(_lock);
  return Find(reinterpret_cast<uintptr_t>(block)) != nullptr;
}

size_t BlockPool::arenaCount() const {
  std::lock_guard guard(_lock);
  return _arenaCount;
}

BlockPool& ScenePool() {
  // Up to 64 MB pooled; past that requests go to malloc. Small arenas: components come in many
  // sizes, and each size class takes an arena of its own.
  union Holder {
    Holder() : pool(1024, BlockPool::LARGEST) {}
    ~Holder() {}
    BlockPool pool;
  };
  static Holder holder;
  return holder.pool;
}

}  // namespace wf
