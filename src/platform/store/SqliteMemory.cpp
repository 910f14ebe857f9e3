#include "platform/store/SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/scene/BlockPool.h"

namespace wf::SqliteMemory {
namespace {

// Each block starts with its usable size; 8 bytes keep the alignment SQLite asks for.
constexpr size_t HEADER = 8;
// Arenas of 64 KB: SQLite's working set is small (its page caches are kept small), so a class
// takes little room it does not use. Up to 32 MB of pooled blocks; past that, plain malloc.
constexpr size_t ARENA_BYTES = 64 * 1024;
constexpr size_t MAX_ARENAS = 512;

// Above the pool's classes (a b-tree balance takes scratch of a few pages, a commit a few more),
// blocks are kept on lists by power of two up to BIG_LARGEST; bigger ones go back to the heap.
constexpr size_t BIG_SMALLEST = 2 * BlockPool::LARGEST;
constexpr size_t BIG_CLASSES = 4;  // 128 KB .. 1 MB
constexpr size_t BIG_LARGEST = BIG_SMALLEST << (BIG_CLASSES - 1);

// The largest request the pool serves.
constexpr size_t POOLED = BlockPool::LARGEST - HEADER;

struct BigBlocks {
  std::mutex mutex;  // two connections may run on two threads
  void* free[BIG_CLASSES] = {};
};

// -1: not one of the big classes. bytes counts the header.
int BigClassOf(size_t bytes) {
  if (bytes <= BlockPool::LARGEST || bytes > BIG_LARGEST) return -1;
  int c = 0;
  while ((BIG_SMALLEST << c) < bytes) ++c;
  return c;
}

BigBlocks& TheBigBlocks() {
  // Never destroyed, as the pool.
  union Holder {
    Holder() : blocks() {}
    ~Holder() {}
    BigBlocks blocks;
  };
  static Holder holder;
  return holder.blocks;
}

BlockPool& ThePool() {
  // Never destroyed: SQLite may free into it while the process exits.
  union Holder {
    Holder() : pool(MAX_ARENAS, ARENA_BYTES) {}
    ~Holder() {}
    BlockPool pool;
  };
  static Holder holder;
  return holder.pool;
}

uint64_t& SizeOf(void* user) { return *reinterpret_cast<uint64_t*>(static_cast<char*>(user) - HEADER); }

void* Malloc(int n) {
  if (n <= 0) return nullptr;
  const size_t size = BlockSize(static_cast<size_t>(n));
  // The pool keeps blocks of a class (and takes whole arenas); larger ones are kept on lists of
  // their own, and the largest go to the heap as they are.
  char* raw = nullptr;
  if (size <= POOLED) {
    raw = static_cast<char*>(ThePool().Take(HEADER + size));
  } else if (const int c = BigClassOf(HEADER + size); c >= 0) {
    BigBlocks& big = TheBigBlocks();
    std::lock_guard lock(big.mutex);
    if (void* block = big.free[c]) {
      std::memcpy(&big.free[c], block, sizeof(void*));
      raw = static_cast<char*>(block);
    }
  }
  if (!raw && size > POOLED) raw = static_cast<char*>(std::malloc(HEADER + size));
  if (!raw) return nullptr;
  *reinterpret_cast<uint64_t*>(raw) = size;
  return raw + HEADER;
}

void Free(void* user) {
  if (!user) return;
  const size_t size = SizeOf(user);
  char* raw = static_cast<char*>(user) - HEADER;
  if (size <= POOLED) {
    ThePool().Give(raw);
  } else if (const int c = BigClassOf(HEADER + size); c >= 0) {
    BigBlocks& big = TheBigBlocks();
    std::lock_guard lock(big.mutex);
    std::memcpy(raw, &big.free[c], sizeof(void*));
    big.free[c] = raw;
  } else {
    std::free(raw);
  }
}

int Size(void* user) { return user ? static_cast<int>(SizeOf(user)) : 0; }

void* Realloc(void* user, int n) {
  if (!user) return Malloc(n);
  const size_t have = SizeOf(user);
  if (n > 0 && BlockSize(static_cast<size_t>(n)) == have) return user;
  void* grown = Malloc(n);
  if (!grown) return nullptr;  // SQLite keeps the old block on failure
  std::memcpy(grown, user, std::min(have, static_cast<size_t>(n)));
  Free(user);
  return grown;
}

int Roundup(int n) { return static_cast<int>(BlockSize(static_cast<size_t>(n))); }
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

}  // namespace

size_t BlockSize(size_t n) {
  if (n <= POOLED) return BlockPool::BlockSize(HEADER + n) - HEADER;
  const int c = BigClassOf(HEADER + n);
  return c >= 0 ? (BIG_SMALLEST << c) - HEADER : (n + 7) / 8 * 8;
}

bool Install() {
  static const bool installed = [] {
    ThePool();
    TheBigBlocks();
    static const sqlite3_mem_methods methods{Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  return installed;
}

}  // namespace wf::SqliteMemory
