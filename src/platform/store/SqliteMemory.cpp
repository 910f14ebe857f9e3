#include "platform/store/SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace wf::SqliteMemory {
namespace {

constexpr size_t SMALLEST = 16;
constexpr size_t CLASSES = 13;  // 16 bytes .. 64 KB
constexpr size_t LARGEST = SMALLEST << (CLASSES - 1);
// Each block starts with its size; 8 bytes keep the alignment SQLite asks for.
constexpr size_t HEADER = 8;

int ClassOf(size_t n) {
  if (n > LARGEST) return -1;
  int c = 0;
  while ((SMALLEST << c) < n) ++c;
  return c;
}

// Free blocks of each class, linked through their first bytes. One lock: two connections may
// run on two threads.
struct Pool {
  std::mutex mutex;
  std::array<void*, CLASSES> free{};
};

Pool& ThePool() {
  static Pool pool;  // lives as long as SQLite may free into it
  return pool;
}

uint64_t& SizeOf(void* user) { return *reinterpret_cast<uint64_t*>(static_cast<char*>(user) - HEADER); }

void* Malloc(int n) {
  if (n <= 0) return nullptr;
  const size_t want = static_cast<size_t>(n);
  const int c = ClassOf(want);
  const size_t size = c < 0 ? want : SMALLEST << c;
  if (c >= 0) {
    Pool& p = ThePool();
    std::lock_guard lock(p.mutex);
    if (void* block = p.free[static_cast<size_t>(c)]) {
      std::memcpy(&p.free[static_cast<size_t>(c)], block, sizeof(void*));
      return block;
    }
  }
  auto* raw = static_cast<char*>(std::malloc(HEADER + size));
  if (!raw) return nullptr;
  *reinterpret_cast<uint64_t*>(raw) = size;
  return raw + HEADER;
}

void Free(void* user) {
  if (!user) return;
  const size_t size = SizeOf(user);
  if (size > LARGEST) {
    std::free(static_cast<char*>(user) - HEADER);
    return;
  }
  Pool& p = ThePool();
  std::lock_guard lock(p.mutex);
  const size_t c = static_cast<size_t>(ClassOf(size));
  std::memcpy(user, &p.free[c], sizeof(void*));
  p.free[c] = user;
}

int Size(void* user) { return user ? static_cast<int>(SizeOf(user)) : 0; }

void* Realloc(void* user, int n) {
  if (!user) return Malloc(n);
  const size_t have = SizeOf(user);
  if (n > 0 && static_cast<size_t>(n) <= have && BlockSize(static_cast<size_t>(n)) == have) return user;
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
  const int c = ClassOf(n);
  return c < 0 ? (n + 7) / 8 * 8 : SMALLEST << c;
}

bool Install() {
  static const bool installed = [] {
    static const sqlite3_mem_methods methods{Malloc, Free, Realloc, Size, Roundup, Init, Shutdown, nullptr};
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) == SQLITE_OK;
  }();
  return installed;
}

}  // namespace wf::SqliteMemory
