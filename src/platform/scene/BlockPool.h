// BlockPool: blocks of a few size classes carved from arenas, each arena serving one class, given
// back to per-class free lists and handed out again. A block is told to be ours by its address
// alone (it lies inside one of the pool's arenas), never by reading memory beside it, so a block
// that came from plain malloc (taken before the pool was in place, too large for a class, or taken
// once the arena table was full) is passed on to free() safely. Arenas stay until the pool goes:
// a long run settles on its peak and then takes nothing new. Under AddressSanitizer a block that
// is not handed out is poisoned, so a use after Give is reported.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>

namespace wf {

class BlockPool {
 public:
  static constexpr size_t ARENA_BYTES = 256 * 1024;  // the default
  // Largest class; bigger requests go to malloc as they are.
  static constexpr size_t LARGEST = 64 * 1024;  // hull building takes blocks of 20 to 40 KB

  // maxArenas: how many arenas it may take; past that, requests go to malloc. arenaBytes (at
  // least LARGEST): the room each arena takes from the heap at once.
  explicit BlockPool(size_t maxArenas, size_t arenaBytes = ARENA_BYTES);
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // At least size bytes, 16-byte aligned; null only when malloc fails.
  void* Take(size_t size);
  // A block from Take, or from plain malloc; null is ignored.
  void Give(void* block);

  // True when block lies inside one of the pool's arenas.
  bool Owns(const void* block) const;
  size_t arenaCount() const;
  size_t arenaBytes() const { return _arenaBytes; }
  // The bytes a request of size gets from a class (0: too large, passed to malloc).
  static size_t BlockSize(size_t size);

  // For containers whose room should come from a pool (the pool outlives them).
  template <class T>
  struct Allocator {
    using value_type = T;
    BlockPool* pool;
    explicit Allocator(BlockPool& p) noexcept : pool(&p) {}
    template <class U>
    Allocator(const Allocator<U>& other) noexcept : pool(other.pool) {}
    T* allocate(size_t n) {
      void* block = pool->Take(n * sizeof(T));
      if (!block) throw std::bad_alloc();
      return static_cast<T*>(block);
    }
    void deallocate(T* p, size_t) noexcept { pool->Give(p); }
    friend bool operator==(const Allocator& a, const Allocator& b) { return a.pool == b.pool; }
  };

 private:
  struct Arena {
    uintptr_t base;
    uint8_t sizeClass;
  };
  // The arena holding p, or null; the lock is held.
  const Arena* Find(uintptr_t p) const;
  bool Grow(size_t sizeClass);

  mutable std::mutex _lock;          // Bullet may run on more than one thread (tests)
  std::unique_ptr<Arena[]> _arenas;  // sorted by base
  size_t _arenaCount = 0;
  size_t _maxArenas;
  size_t _arenaBytes;
  static constexpr size_t CLASSES = 24;
  void* _free[CLASSES] = {};
  // The newest arena of each class is handed out from its start as needed, so an arena's pages
  // are touched only once its blocks are used.
  char* _carve[CLASSES] = {};
  char* _carveEnd[CLASSES] = {};
};

// The process-wide pool of the scene's own objects (components, collider points): safe from any
// thread (assets load on a worker at start), never destroyed, so blocks may come back at exit.
BlockPool& ScenePool();

// Room from ScenePool() for a container, with no state of its own.
template <class T>
struct ScenePoolAllocator {
  using value_type = T;
  ScenePoolAllocator() noexcept = default;
  template <class U>
  ScenePoolAllocator(const ScenePoolAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    void* block = ScenePool().Take(n * sizeof(T));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, size_t) noexcept { ScenePool().Give(p); }
  friend bool operator==(const ScenePoolAllocator&, const ScenePoolAllocator&) { return true; }
};

}  // namespace wf
