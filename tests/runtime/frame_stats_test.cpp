/*
 * Checks the frame-time histogram against exact answers: each sample list goes into a fresh
 * FrameStats and, once sorted, also yields the nearest-rank value to compare with. The mean and
 * count have to match, while percentiles may round up within the resolution. Empty, negative and
 * huge inputs are covered too.
 */
#include "runtime/frame_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rr {
namespace {

// The histogram's p99 and median stay within its resolution of the exact nearest-rank value, and never
// above the slowest frame.
TEST(FrameStats, PercentilesAreWithinTheResolutionOfTheExactOnes) {
  struct Case {
    const char* name;
    std::vector<double> samples;
  };
  std::vector<double> ramp, spikes, tiny;
  for (int i = 1; i <= 1000; ++i) ramp.push_back(0.01 * i);
  // 52 of the 5000 samples are spikes, just over 1%, so p99 (rank 4950) lands on the second
  // smallest spike, 40.097.
  for (int i = 0; i < 5000; ++i) spikes.push_back(i % 97 == 0 ? 40.0 + i * 0.001 : 0.3 + (i % 7) * 0.01);
  for (int i = 0; i < 300; ++i) tiny.push_back(i % 2 ? 0.0 : 1e-7);
  const Case cases[] = {{"one frame", {7.5}}, {"ramp", ramp}, {"rare spikes", spikes}, {"below the smallest bucket", tiny}};
  for (const Case& c : cases) {
    FrameStats stats;
    for (double ms : c.samples) stats.Add(ms);
    std::vector<double> sorted = c.samples;
    std::sort(sorted.begin(), sorted.end());
    for (const double q : {0.99, 0.5}) {
      const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
      const double exact = sorted[std::max<std::size_t>(rank, 1) - 1];
      const double got = q == 0.5 ? stats.Median() : stats.Percentile99();
      EXPECT_LE(got, sorted.back()) << c.name << " at " << q;
      EXPECT_GE(got, exact) << c.name << " at " << q;
      // A relative margin allows nothing around an exact 0, the median of the tiny samples, so the
      // smallest bucket's bound serves as the floor.
      EXPECT_LE(got, std::max(exact * (1 + FrameStats::kResolution), FrameStats::kSmallestMs)) << c.name << " at " << q;
    }
    EXPECT_EQ(stats.count(), c.samples.size()) << c.name;
  }
  EXPECT_EQ(FrameStats().Percentile99(), 0);
  EXPECT_EQ(FrameStats().Mean(), 0);
}

TEST(FrameStats, MeanIsExactAndHugeOrBadTimesAreKept) {
  FrameStats stats;
  stats.Add(1);
  stats.Add(2);
  stats.Add(1e9);  // past the last bucket
  stats.Add(-3);   // counted as 0
  EXPECT_DOUBLE_EQ(stats.Mean(), (1 + 2 + 1e9) / 4);
  EXPECT_EQ(stats.Percentile99(), 1e9);
}

}  // namespace
}  // namespace rr
