#include "runtime/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace rr {

double FrameStats::Mean() const {
  if (samples_.empty()) return 0;
  return std::accumulate(samples_.begin(), samples_.end(), 0.0) / static_cast<double>(samples_.size());
}

double FrameStats::Percentile99() const {
  if (samples_.empty()) return 0;
  std::vector<double> sorted = samples_;
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size())));
  const std::size_t k = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
  return sorted[k];
}

std::string SummaryLine(std::size_t frames, double simulatedSeconds, const FrameStats& update,
                        const FrameStats* render) {
  char buf[256];
  int n = std::snprintf(buf, sizeof buf, "frames %zu, simulated %.3f s, update mean %.3f ms p99 %.3f ms", frames,
                        simulatedSeconds, update.Mean(), update.Percentile99());
  std::string line(buf, static_cast<std::size_t>(std::max(0, n)));
  if (render) {
    n = std::snprintf(buf, sizeof buf, ", render mean %.3f ms p99 %.3f ms", render->Mean(), render->Percentile99());
    line.append(buf, static_cast<std::size_t>(std::max(0, n)));
  }
  return line;
}

}  // namespace rr
