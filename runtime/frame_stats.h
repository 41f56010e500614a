#pragma once
// Per-frame timings of one phase (update or render), for the run's summary line.
#include <string>
#include <vector>

namespace rr {

class FrameStats {
 public:
  void Add(double milliseconds) { samples_.push_back(milliseconds); }
  std::size_t count() const { return samples_.size(); }
  double Mean() const;
  // The 99th percentile by nearest rank; 0 with no samples.
  double Percentile99() const;

 private:
  std::vector<double> samples_;
};

// "frames 600, simulated 10.000 s, update mean 0.120 ms p99 0.410 ms[, render mean ... p99 ...]"
std::string SummaryLine(std::size_t frames, double simulatedSeconds, const FrameStats& update,
                        const FrameStats* render);

}  // namespace rr
