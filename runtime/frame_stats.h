#pragma once
// Per-frame timings of one phase (update or render), for the run's summary line. Kept in a
// fixed histogram, so an hour of frames takes no more memory than a second of them.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/allocation_counter.h"

namespace rr {

class FrameStats {
 public:
  void Add(double milliseconds);
  std::size_t count() const { return count_; }
  double Mean() const;
  // The q-th quantile (0..1) by nearest rank, to within kResolution of the true frame time
  // (never above the slowest frame); 0 with no samples.
  double Percentile(double q) const;
  double Percentile99() const { return Percentile(0.99); }
  double Median() const { return Percentile(0.5); }

  // Buckets grow by this factor: 1 % of a frame time.
  static constexpr double kResolution = 0.01;
  static constexpr double kSmallestMs = 0.0001;  // anything faster counts as this
  static constexpr int kBuckets = 2048;          // up to about 70 s a frame; slower ones share the last

 private:
  std::array<std::uint32_t, kBuckets> buckets_{};
  std::size_t count_ = 0;
  double sum_ = 0, max_ = 0;
};

// Heap allocations of the frames after a warm-up (scene start, first draws, lists growing).
class AllocationTally {
 public:
  static constexpr int kWarmupFrames = 60;
  void Add(const AllocationCounts& frame) {
    total_ += frame;
    ++frames_;
  }
  // ", allocations per frame 0.00 (0 bytes), GL driver 165.00 (21504 bytes)"; "n/a" when the
  // run was no longer than the warm-up.
  std::string SummaryPart() const;

 private:
  AllocationCounts total_;
  std::size_t frames_ = 0;
};

// "frames 600, simulated 10.000 s, update mean 0.120 ms p99 0.410 ms[, render mean ... p99 ...,
// frame median ... ms]": with drawing, the median of whole frames (update and render) last.
std::string SummaryLine(std::size_t frames, double simulatedSeconds, const FrameStats& update,
                        const FrameStats* render, const FrameStats* frame = nullptr);

}  // namespace rr
