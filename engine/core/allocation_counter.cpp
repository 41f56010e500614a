/*
 * Replaces the program's operator new and delete and, on glibc without the address sanitizer, the
 * malloc family too. Each allocating entry point passes its caller's return address to Count,
 * which adds to one of two pairs of totals depending on whether that address lies in a graphics
 * driver library. Memory then comes from the allocator underneath, reached by names that are not
 * replaced here, so one request is counted once. Code on the counting path must not allocate
 * through these entry points carelessly, as it would re-enter them; hence the fixed tables and
 * atomics.
 */
#include "engine/core/allocation_counter.h"

#include <errno.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <link.h>
#endif

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

// The sanitizers bring their own malloc; under them only operator new is counted. So it is with
// C libraries other than glibc (the browser build's), which have no __libc_ entry points and no
// loaded libraries to tell the driver's calls apart: everything counts as ours there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang's way of saying __SANITIZE_ADDRESS__
#define RR_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(RR_ASAN) || !defined(__GLIBC__)
#define RR_COUNT_MALLOC 0
#else
#define RR_COUNT_MALLOC 1
#endif

#if RR_COUNT_MALLOC
extern "C" {
// glibc's own entry points. Calling malloc from its replacement would recurse.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);
}
#endif

namespace rr {
namespace {

// Running totals of requests, not of live memory: freeing subtracts nothing. Relaxed order is
// enough because no other data is published through them.
std::atomic<std::uint64_t> gAllocations{0}, gBytes{0}, gDriverAllocations{0}, gDriverBytes{0};

// --- who asked: the loaded libraries' address ranges ----------------------------------------
#if defined(__GLIBC__)
// Append-only, so a reader on any thread can scan the published part without a lock.
struct Range {
  std::uintptr_t begin, end;
  bool driver;
};
// A fixed table, since growing one would allocate in the middle of an allocation.
constexpr int kMaxRanges = 1024;
Range gRanges[kMaxRanges];
std::atomic<int> gRangeCount{0};
// The loader's count of libraries ever added, as of the last scan; an unchanged value means a new
// scan would find nothing.
std::atomic<unsigned long long> gSeenAdds{0};
// Admits one writer to gRanges at a time. It also stops recursion: an allocation made during a
// scan finds it set and gives up instead of scanning again.
std::atomic_flag gRefreshing = ATOMIC_FLAG_INIT;
// Set once static initialisation reaches this file: before then the loader and the C library
// are still starting, too early to ask the loader about its libraries.
std::atomic<bool> gReady{false};
// Exists for the store in its initialiser. gReady itself is initialised at compile time, so it
// reads false in allocations made before this runs.
[[maybe_unused]] const bool gReadyAtStart = (gReady.store(true), true);

bool IsDriverLibrary(const char* path) {
  static constexpr const char* kDriverNames[] = {"libGL", "libEGL", "libOpenGL", "libgallium", "mesa", "LLVM",
                                                 "glapi", "_dri", "libdrm", "libgbm", "libglx"};
  // Only the file name is searched, so a directory called mesa does not make the libraries in it
  // count as drivers.
  const char* slash = std::strrchr(path, '/');
  const char* file = slash ? slash + 1 : path;
  for (const char* n : kDriverNames)
    if (std::strstr(file, n)) return true;
  return false;
}

// Callback of dl_iterate_phdr: returning 0 goes on to the next library, anything else stops the
// walk. It records the span from the lowest to the highest loaded segment. Each scan visits known
// libraries again, so equal spans are skipped.
int AddLibrary(dl_phdr_info* info, std::size_t, void*) {
  std::uintptr_t lo = ~std::uintptr_t{0}, hi = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_LOAD) continue;
    const std::uintptr_t b = info->dlpi_addr + ph.p_vaddr;
    if (b < lo) lo = b;
    if (b + ph.p_memsz > hi) hi = b + ph.p_memsz;
  }
  // True when no loadable segment was found, as lo and hi still hold their starting values.
  if (lo >= hi) return 0;
  const int n = gRangeCount.load(std::memory_order_relaxed);
  for (int i = 0; i < n; ++i)
    if (gRanges[i].begin == lo && gRanges[i].end == hi) return 0;
  if (n == kMaxRanges) return 1;
  gRanges[n] = {lo, hi, info->dlpi_name && IsDriverLibrary(info->dlpi_name)};
  // The entry is written before the count that exposes it; this release pairs with the acquire in
  // FromDriver, so readers see only complete entries.
  gRangeCount.store(n + 1, std::memory_order_release);
  return 0;
}

int ReadAdds(dl_phdr_info* info, std::size_t, void* out) {
  *static_cast<unsigned long long*>(out) = info->dlpi_adds;
  // The count is the same in every entry, so the walk stops after the first.
  return 1;
}

// Learns the libraries loaded since the last look; false when there were none (or another
// thread is looking).
bool Refresh() {
  // Readiness is tested first, so the flag is not taken on the early way out. A caller that finds
  // it set leaves without clearing it, as it belongs to someone else.
  if (!gReady.load(std::memory_order_acquire) || gRefreshing.test_and_set(std::memory_order_acquire)) return false;
  unsigned long long adds = 0;
  dl_iterate_phdr(ReadAdds, &adds);
  const bool changed = adds != gSeenAdds.load(std::memory_order_relaxed);
  if (changed) {
    dl_iterate_phdr(AddLibrary, nullptr);
    // Stores the count read before the scan. A library loaded in between raises the loader's count
    // past it, so the next look scans again.
    gSeenAdds.store(adds, std::memory_order_relaxed);
  }
  gRefreshing.clear(std::memory_order_release);
  return changed;
}

bool FromDriver(const void* caller) {
  const auto pc = reinterpret_cast<std::uintptr_t>(caller);
  // An address outside the known ranges may belong to a library loaded since, so one refresh and a
  // second search follow.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int n = gRangeCount.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i)
      if (pc >= gRanges[i].begin && pc < gRanges[i].end) return gRanges[i].driver;
    if (!Refresh()) break;
  }
  return false;  // code outside every library (generated code): counted as ours
}
#else
bool FromDriver(const void*) { return false; }
#endif

// Adds the size as asked for, before the allocation is tried, so failed requests count too.
void Count(std::size_t size, const void* caller) {
  if (FromDriver(caller)) {
    gDriverAllocations.fetch_add(1, std::memory_order_relaxed);
    gDriverBytes.fetch_add(size, std::memory_order_relaxed);
  } else {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(size, std::memory_order_relaxed);
  }
}

// --- the allocator underneath ----------------------------------------------------------------

void* RawAlloc(std::size_t size) {
#if RR_COUNT_MALLOC
  return __libc_malloc(size);
#else
  return std::malloc(size);
#endif
}

void* RawAlignedAlloc(std::size_t alignment, std::size_t size) {
#if RR_COUNT_MALLOC
  return __libc_memalign(alignment, size);
#else
  // std::aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 128.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
}

void RawFree(void* p) {
#if RR_COUNT_MALLOC
  __libc_free(p);
#else
  std::free(p);
#endif
}

void* NewOrHandle(std::size_t size, std::size_t alignment, bool nothrow, const void* caller) {
  // operator new must return a distinct non-null pointer even for zero bytes.
  if (size == 0) size = 1;
  Count(size, caller);
  // Retries for as long as a new-handler is installed, so the handler must free memory, throw, or
  // remove itself. The request is counted once, however many tries it takes.
  for (;;) {
    void* p = alignment > alignof(std::max_align_t) ? RawAlignedAlloc(alignment, size) : RawAlloc(size);
    if (p) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) {
      if (nothrow) return nullptr;
      throw std::bad_alloc();
    }
    if (nothrow) {
      // The nothrow operators are noexcept, so an exception escaping from the handler would end
      // the program; it becomes a null result instead.
      try {
        handler();
      } catch (...) {
        return nullptr;
      }
    } else {
      handler();
    }
  }
}

}  // namespace

// Four separate loads: with other threads allocating, the figures may belong to slightly different
// moments.
AllocationCounts AllocationCounter::Now() {
  return {gAllocations.load(std::memory_order_relaxed), gBytes.load(std::memory_order_relaxed),
          gDriverAllocations.load(std::memory_order_relaxed), gDriverBytes.load(std::memory_order_relaxed)};
}

bool AllocationCounter::CountsMalloc() { return RR_COUNT_MALLOC != 0; }

}  // namespace rr

// --- the replaced entry points ---------------------------------------------------------------
// __builtin_return_address(0) is the code that asked, which is what the split goes by.

#if defined(__GLIBC__)
#define RR_CALLER __builtin_return_address(0)
#else
#define RR_CALLER nullptr
#endif
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// RR_CALLER has to be expanded in the operator itself; taken inside NewOrHandle it could name this
// operator instead of the code that asked.
void* operator new(std::size_t n) { return rr::NewOrHandle(n, 0, false, RR_CALLER); }
void* operator new[](std::size_t n) { return rr::NewOrHandle(n, 0, false, RR_CALLER); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return rr::NewOrHandle(n, 0, true, RR_CALLER); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return rr::NewOrHandle(n, 0, true, RR_CALLER); }
void* operator new(std::size_t n, std::align_val_t a) {
  return rr::NewOrHandle(n, static_cast<std::size_t>(a), false, RR_CALLER);
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return rr::NewOrHandle(n, static_cast<std::size_t>(a), false, RR_CALLER);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return rr::NewOrHandle(n, static_cast<std::size_t>(a), true, RR_CALLER);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return rr::NewOrHandle(n, static_cast<std::size_t>(a), true, RR_CALLER);
}
// Plain and aligned blocks are released by the same underlying free, so every form of delete
// ignores its size and alignment.
void operator delete(void* p) noexcept { rr::RawFree(p); }
void operator delete[](void* p) noexcept { rr::RawFree(p); }
void operator delete(void* p, std::size_t) noexcept { rr::RawFree(p); }
void operator delete[](void* p, std::size_t) noexcept { rr::RawFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { rr::RawFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { rr::RawFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { rr::RawFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { rr::RawFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { rr::RawFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { rr::RawFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { rr::RawFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { rr::RawFree(p); }

#if RR_COUNT_MALLOC
extern "C" {
void* malloc(std::size_t n) {
  rr::Count(n, RR_CALLER);
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) {
  rr::Count(count * size, RR_CALLER);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) {
  // Counts the whole new size, not the growth: going from 100 to 150 bytes adds one allocation and
  // 150 bytes. Size 0 is left out, as glibc then frees a non-null p.
  if (n) rr::Count(n, RR_CALLER);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) {
  rr::Count(n, RR_CALLER);
  return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
  rr::Count(n, RR_CALLER);
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  // Errors are returned, not put in errno. With 8-byte pointers, 16 passes while 4 and 24 are
  // refused, before anything is counted.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  rr::Count(n, RR_CALLER);
  void* p = __libc_memalign(alignment, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t n) {
  rr::Count(n, RR_CALLER);
  return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), n);
}
void* pvalloc(std::size_t n) {
  rr::Count(n, RR_CALLER);
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages: with 4096-byte pages 5000 becomes 8192, though 5000 is what was
  // counted.
  return __libc_memalign(page, (n + page - 1) / page * page);
}
}
#endif
