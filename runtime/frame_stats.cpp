/*
 * Collects frame times in a histogram with logarithmic buckets and formats the run's summary text.
 * Add files each sample in a bucket and also keeps the exact count, sum and maximum. Mean is
 * therefore exact, while Percentile walks the buckets and answers with a bucket's top, limited by
 * the maximum.
 */
#include "runtime/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rr {
namespace {

// The log of the growth factor 1.01, so dividing a log ratio by it counts buckets.
const double kLogStep = std::log1p(FrameStats::kResolution);

int BucketOf(double ms) {
  // Written as a negation so that NaN also lands in bucket 0.
  if (!(ms > FrameStats::kSmallestMs)) return 0;
  // For 1 ms, ln(10000) / 0.00995 is about 925.6, so bucket 926, whose top is about 1.004 ms. The
  // cap is applied before the cast to int, which a huge value could overflow.
  const double k = std::ceil(std::log(ms / FrameStats::kSmallestMs) / kLogStep);
  return static_cast<int>(std::min<double>(k, FrameStats::kBuckets - 1));
}

// The top of bucket k: every sample in it is at most this.
double BucketTop(int k) { return FrameStats::kSmallestMs * std::exp(kLogStep * k); }

}  // namespace

void FrameStats::Add(double milliseconds) {
  // An unusable reading counts as a sample of 0, so it cannot turn the sum into NaN or infinity.
  if (!std::isfinite(milliseconds) || milliseconds < 0) milliseconds = 0;
  ++buckets_[static_cast<std::size_t>(BucketOf(milliseconds))];
  ++count_;
  sum_ += milliseconds;
  max_ = std::max(max_, milliseconds);
}

double FrameStats::Mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0; }

double FrameStats::Percentile(double q) const {
  if (count_ == 0) return 0;
  const auto rank = static_cast<std::size_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_)));
  // Nearest rank: q = 0.99 over 250 samples gives 247.5, rounded up to the 248th. q = 0 would give
  // rank 0 and is raised to the first sample.
  const std::size_t want = std::clamp<std::size_t>(rank, 1, count_);
  std::size_t seen = 0;
  for (int k = 0; k < kBuckets; ++k) {
    seen += buckets_[static_cast<std::size_t>(k)];
    // The last bucket has no upper limit, so the maximum stands in for its top. Elsewhere the
    // minimum matters: a single 1 ms sample reports 1, not 1.004.
    if (seen >= want) return k == kBuckets - 1 ? max_ : std::min(BucketTop(k), max_);
  }
  return max_;
}

std::string AllocationTally::SummaryPart() const {
  if (frames_ == 0) return ", allocations per frame n/a";
  const double n = static_cast<double>(frames_);
  char buf[160];
  const int k = std::snprintf(buf, sizeof buf, ", allocations per frame %.2f (%.0f bytes), GL driver %.2f (%.0f bytes)",
                              static_cast<double>(total_.allocations) / n, static_cast<double>(total_.bytes) / n,
                              static_cast<double>(total_.driverAllocations) / n,
                              static_cast<double>(total_.driverBytes) / n);
  return std::string(buf, static_cast<std::size_t>(std::max(0, k)));
}

// A null render or frame leaves its part out of the line.
std::string SummaryLine(std::size_t frames, double simulatedSeconds, const FrameStats& update,
                        const FrameStats* render, const FrameStats* frame) {
  char buf[256];
  int n = std::snprintf(buf, sizeof buf, "frames %zu, simulated %.3f s, update mean %.3f ms p99 %.3f ms", frames,
                        simulatedSeconds, update.Mean(), update.Percentile99());
  std::string line(buf, static_cast<std::size_t>(std::max(0, n)));
  if (render) {
    n = std::snprintf(buf, sizeof buf, ", render mean %.3f ms p99 %.3f ms", render->Mean(), render->Percentile99());
    line.append(buf, static_cast<std::size_t>(std::max(0, n)));
  }
  if (frame) {
    n = std::snprintf(buf, sizeof buf, ", frame median %.3f ms", frame->Median());
    line.append(buf, static_cast<std::size_t>(std::max(0, n)));
  }
  return line;
}

}  // namespace rr
