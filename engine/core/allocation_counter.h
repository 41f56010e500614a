#pragma once
// Counts the heap allocations of the whole process, for benchmarks and the runner's --stats.
//
// Any program linked with rr_core counts: this file's .cpp replaces the global operator new
// and, outside sanitizer builds, malloc and its relatives. Each allocation is put down to
// the code that asked for it: the GL driver's libraries (Mesa, the GL dispatch, LLVM) on one
// side, everything else (our code, the standard library, Bullet, Detour, SQLite) on the other.
// Counts only grow; take two snapshots and subtract.
#include <cstdint>

namespace rr {

struct AllocationCounts {
  std::uint64_t allocations = 0;  // not the driver's
  std::uint64_t bytes = 0;
  std::uint64_t driverAllocations = 0;
  std::uint64_t driverBytes = 0;

  AllocationCounts operator-(const AllocationCounts& o) const {
    return {allocations - o.allocations, bytes - o.bytes, driverAllocations - o.driverAllocations,
            driverBytes - o.driverBytes};
  }
  AllocationCounts& operator+=(const AllocationCounts& o) {
    allocations += o.allocations;
    bytes += o.bytes;
    driverAllocations += o.driverAllocations;
    driverBytes += o.driverBytes;
    return *this;
  }
};

namespace AllocationCounter {
// Counts so far, from every thread.
AllocationCounts Now();
// Whether C allocations (malloc) are counted too; false in sanitizer builds, where only
// operator new is.
bool CountsMalloc();
}  // namespace AllocationCounter

}  // namespace rr
