#include "platform/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace wf::BulletHeap {

namespace {

// Each block starts with this header; the caller's bytes follow, 16-byte aligned.
struct alignas(16) Header {
  uint64_t magic;
  uint64_t sizeClass;
};
constexpr uint64_t kMagic = 0x7766686561703031ull;
constexpr uint64_t kLarge = ~uint64_t{0};

// 16-byte steps up to 256 bytes, then doubling up to 64 KiB.
constexpr size_t kSmallStep = 16, kSmallMax = 256, kLargestClass = 64 * 1024;
constexpr size_t kSmallClasses = kSmallMax / kSmallStep;
constexpr size_t kClasses = kSmallClasses + 8;  // 512 ... 64 KiB

size_t ClassOf(size_t size) {
  if (size <= kSmallMax) return size == 0 ? 0 : (size - 1) / kSmallStep;
  size_t c = kSmallClasses, bytes = 2 * kSmallMax;
  while (bytes < size) {
    bytes *= 2;
    ++c;
  }
  return c;
}

size_t ClassBytes(size_t c) {
  return c < kSmallClasses ? (c + 1) * kSmallStep : (2 * kSmallMax) << (c - kSmallClasses);
}

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::mutex lock;  // physics may run in more than one thread (tests)
  std::array<FreeBlock*, kClasses> free{};
};
Pools& P() {
  static Pools* pools = new Pools;  // never destroyed: Bullet may free blocks during exit
  return *pools;
}

void* Alloc(size_t size) { return Take(size); }
void Free(void* block) { Give(block); }

}  // namespace

void* Take(size_t size) {
  if (size > kLargestClass) {
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h) return nullptr;
    *h = {kMagic, kLarge};
    return h + 1;
  }
  const size_t c = ClassOf(size);
  Pools& p = P();
  {
    std::lock_guard<std::mutex> guard(p.lock);
    if (FreeBlock* b = p.free[c]) {
      p.free[c] = b->next;
      auto* h = reinterpret_cast<Header*>(b) - 1;
      h->magic = kMagic;
      return h + 1;
    }
  }
  auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + ClassBytes(c)));
  if (!h) return nullptr;
  *h = {kMagic, c};
  return h + 1;
}

void Give(void* block) {
  if (!block) return;
  auto* h = static_cast<Header*>(block) - 1;
  if (h->magic != kMagic) {  // taken before the pools were installed
    std::free(block);
    return;
  }
  if (h->sizeClass == kLarge) {
    h->magic = 0;
    std::free(h);
    return;
  }
  h->magic = 0;  // a second give of the same block is not mistaken for a live one
  Pools& p = P();
  std::lock_guard<std::mutex> guard(p.lock);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.free[h->sizeClass];
  p.free[h->sizeClass] = b;
}

void Install() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(Alloc, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace wf::BulletHeap
