/*
 * Measures how many allocations and bytes a piece of code costs, by reading running totals before
 * and after it. Work that reuses storage must cost nothing.
 */
#include "engine/core/allocation_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace rr {
namespace {

template <class F>
AllocationCounts During(F&& f) {
  const AllocationCounts before = AllocationCounter::Now();
  // Anything allocated while f runs is counted, so checks stay outside the callable and results
  // leave it through captured variables.
  f();
  return AllocationCounter::Now() - before;
}

TEST(AllocationCounter, CountsOurAllocationsAndTheirBytes) {
  std::uintptr_t misalignment = 1;
  const AllocationCounts news = During([&misalignment] {
    auto a = std::make_unique<char[]>(1000);
    std::vector<int> v(250);
    auto* aligned = new (std::align_val_t{64}) double[4];
    misalignment = reinterpret_cast<std::uintptr_t>(aligned) % 64;
    ::operator delete[](aligned, std::align_val_t{64});
  });
  EXPECT_EQ(misalignment, 0u);
  EXPECT_EQ(news.allocations, 3u);
  // 1000 chars, 250 ints and 4 doubles: 1000 + 1000 + 32 bytes with 4-byte ints.
  EXPECT_GE(news.bytes, 2000u + 32u);
  EXPECT_EQ(news.driverAllocations, 0u);

  if (AllocationCounter::CountsMalloc()) {
    const AllocationCounts c = During([] {
      void* p = std::malloc(100);
      p = std::realloc(p, 300);
      std::free(p);
      std::free(std::calloc(4, 8));
    });
    // realloc counts as an allocation of its full new size; free counts nothing.
    EXPECT_EQ(c.allocations, 3u);
    EXPECT_EQ(c.bytes, 100u + 300u + 32u);
  }
}

TEST(AllocationCounter, WorkThatKeepsItsStorageCountsNothing) {
  std::vector<int> kept;
  kept.reserve(64);
  std::string text(100, 'x');
  const AllocationCounts c = During([&] {
    for (int i = 0; i < 64; ++i) kept.push_back(i);
    kept.clear();
    text.assign(50, 'y');
  });
  EXPECT_EQ(c.allocations, 0u);
}

}  // namespace
}  // namespace rr
