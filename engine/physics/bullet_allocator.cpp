#include "engine/physics/bullet_allocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace rr::physics_detail {
namespace {

constexpr std::size_t kGranule = 16;              // every block is aligned to this
constexpr std::size_t kClasses = 32;              // blocks of 16, 32, ... 512 bytes
constexpr std::size_t kChunkBytes = 64 * 1024;    // carved into blocks as the lists run dry
constexpr std::uint32_t kLarge = 0xFFFFFFFFu;

// Before every block: which list it goes back to, or kLarge with the heap pointer.
struct alignas(kGranule) Header {
  std::uint32_t sizeClass;
  void* raw;
};
static_assert(sizeof(Header) == kGranule);

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::mutex mutex;  // Bullet runs on the main thread; the lock is cheap insurance
  FreeBlock* free[kClasses] = {};
  char* chunk = nullptr;
  std::size_t chunkLeft = 0;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: Bullet may free after static destruction
  return *pool;
}

void* LargeAlloc(std::size_t size, std::size_t alignment) {
  if (alignment < kGranule) alignment = kGranule;
  const std::size_t total = size + alignment + sizeof(Header);
  void* raw = std::malloc(total);
  if (!raw) return nullptr;
  auto user = (reinterpret_cast<std::uintptr_t>(raw) + sizeof(Header) + alignment - 1) & ~(alignment - 1);
  auto* h = reinterpret_cast<Header*>(user) - 1;
  h->sizeClass = kLarge;
  h->raw = raw;
  return reinterpret_cast<void*>(user);
}

void* PooledAlloc(std::size_t size, int alignment) {
  const std::size_t k = size == 0 ? 0 : (size - 1) / kGranule;
  if (k >= kClasses || alignment > static_cast<int>(kGranule)) return LargeAlloc(size, static_cast<std::size_t>(alignment));
  Pool& p = ThePool();
  std::lock_guard<std::mutex> lock(p.mutex);
  if (FreeBlock* b = p.free[k]) {
    p.free[k] = b->next;
    return b;
  }
  const std::size_t block = sizeof(Header) + (k + 1) * kGranule;
  if (p.chunkLeft < block) {
    p.chunk = static_cast<char*>(std::aligned_alloc(kGranule, kChunkBytes));
    if (!p.chunk) return nullptr;
    p.chunkLeft = kChunkBytes;
  }
  auto* h = reinterpret_cast<Header*>(p.chunk);
  h->sizeClass = static_cast<std::uint32_t>(k);
  h->raw = nullptr;
  p.chunk += block;
  p.chunkLeft -= block;
  return h + 1;
}

void PooledFree(void* ptr) {
  if (!ptr) return;
  Header* h = static_cast<Header*>(ptr) - 1;
  if (h->sizeClass == kLarge) {
    std::free(h->raw);
    return;
  }
  Pool& p = ThePool();
  std::lock_guard<std::mutex> lock(p.mutex);
  auto* b = static_cast<FreeBlock*>(ptr);
  b->next = p.free[h->sizeClass];
  p.free[h->sizeClass] = b;
}

const bool gInstalledAtStart = (UsePooledBulletAllocator(), true);

}  // namespace

void UsePooledBulletAllocator() {
  static const bool once = (btAlignedAllocSetCustomAligned(PooledAlloc, PooledFree), true);
  (void)once;
  (void)gInstalledAtStart;
}

}  // namespace rr::physics_detail
