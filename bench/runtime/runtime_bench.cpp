// Whole-process figures of rotraid on the 200-character test scene ("RuntimeCrowd"):
//   BM_HeadlessCrowd        headless, no drawing: how many times faster than real time
//   BM_HeadlessCrowdRender  headless with --render at 1480 x 720 (llvmpipe here): frames/s
//   BM_HeadlessRaidRender   the raid (CollectRots) drawn at 1480 x 720, shadows and all: the
//                           median whole frame (update and render) is the figure to watch
//   BM_StartToFirstFrame    process start to the first finished frame, offscreen
//   BM_WindowCrowd          the same scene in a window (needs $DISPLAY; under Xvfb, say)
// Each iteration runs one rotraid process; times are wall-clock of the whole process.
// ROTRAID overrides the executable.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct RunResult {
  double wallSeconds = 0;
  double firstFrameMs = -1;  // from the bench's start of the process to the line announcing it
  double updateMean = 0, updateP99 = 0, renderMean = 0, renderP99 = 0, frameMedian = 0;
  long frames = 0;
  int status = -1;
  std::string output;
};

std::string Rotraid() {
  const char* env = std::getenv("ROTRAID");
  return env && *env ? env : RR_ROTRAID_PATH;
}

RunResult RunRotraid(const std::string& args) {
  RunResult r;
  const std::string cmd = Rotraid() + " " + args + " 2>&1";
  const auto t0 = Clock::now();
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    const std::string s(line);
    r.output += s;
    if (s.find("first frame drawn") != std::string::npos && r.firstFrameMs < 0)
      r.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (s.rfind("frames ", 0) == 0) {
      double simulated = 0;
      std::sscanf(line,
                  "frames %ld, simulated %lf s, update mean %lf ms p99 %lf ms, render mean %lf ms p99 %lf ms, frame median "
                  "%lf ms",
                  &r.frames, &simulated, &r.updateMean, &r.updateP99, &r.renderMean, &r.renderP99, &r.frameMedian);
    }
  }
  r.status = pclose(p);
  r.wallSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return r;
}

// Counters averaged over the iterations, like the time column.
struct Averages {
  std::map<std::string, double> sums;
  int n = 0;
  void Add(const std::map<std::string, double>& values) {
    for (const auto& [k, v] : values) sums[k] += v;
    ++n;
  }
  void Report(benchmark::State& state) const {
    for (const auto& [k, v] : sums) state.counters[k] = n ? v / n : 0;
  }
};

bool Check(benchmark::State& state, const RunResult& r) {
  if (r.status == 0 && r.frames > 0) return true;
  state.SkipWithError(("rotraid failed: " + r.output.substr(0, 300)).c_str());
  return false;
}

void BM_HeadlessCrowd(benchmark::State& state) {
  const long frames = state.range(0);
  Averages avg;
  for (auto _ : state) {
    const RunResult r = RunRotraid("--headless --scene RuntimeCrowd --frames " + std::to_string(frames));
    if (!Check(state, r)) return;
    state.SetIterationTime(r.wallSeconds);
    avg.Add({{"x_realtime", static_cast<double>(frames) / 60.0 / r.wallSeconds},
             {"update_mean_ms", r.updateMean},
             {"update_p99_ms", r.updateP99}});
  }
  avg.Report(state);
}
BENCHMARK(BM_HeadlessCrowd)->Arg(3600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HeadlessCrowdRender(benchmark::State& state) {
  const long frames = state.range(0);
  Averages avg;
  for (auto _ : state) {
    const RunResult r = RunRotraid("--headless --render --scene RuntimeCrowd --frames " + std::to_string(frames));
    if (!Check(state, r)) return;
    state.SetIterationTime(r.wallSeconds);
    avg.Add({{"fps_whole_process", static_cast<double>(frames) / r.wallSeconds},
             {"fps_frame_loop", 1000.0 / (r.updateMean + r.renderMean)},
             {"render_mean_ms", r.renderMean},
             {"render_p99_ms", r.renderP99},
             {"update_mean_ms", r.updateMean}});
  }
  avg.Report(state);
}
BENCHMARK(BM_HeadlessCrowdRender)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HeadlessRaidRender(benchmark::State& state) {
  const long frames = state.range(0);
  Averages avg;
  for (auto _ : state) {
    const RunResult r = RunRotraid("--headless --render --scene CollectRots --frames " + std::to_string(frames));
    if (!Check(state, r)) return;
    state.SetIterationTime(r.wallSeconds);
    avg.Add({{"frame_median_ms", r.frameMedian},
             {"render_mean_ms", r.renderMean},
             {"render_p99_ms", r.renderP99},
             {"update_mean_ms", r.updateMean}});
  }
  avg.Report(state);
}
BENCHMARK(BM_HeadlessRaidRender)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StartToFirstFrame(benchmark::State& state) {
  Averages avg;
  for (auto _ : state) {
    const RunResult r = RunRotraid("--headless --render --scene RuntimeCrowd --frames 1");
    if (!Check(state, r) || r.firstFrameMs < 0) return state.SkipWithError("no first frame");
    state.SetIterationTime(r.firstFrameMs / 1000.0);
    avg.Add({{"first_frame_ms", r.firstFrameMs}});
  }
  avg.Report(state);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowCrowd(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) return state.SkipWithError("no DISPLAY: run under Xvfb for window figures");
  const long frames = state.range(0);
  Averages avg;
  for (auto _ : state) {
    const RunResult r = RunRotraid("--scene RuntimeCrowd --frames " + std::to_string(frames));
    if (!Check(state, r)) return;
    state.SetIterationTime(r.wallSeconds);
    // The window is paced to 60 frames a second; the frame loop's own rate says how much room
    // is left.
    avg.Add({{"fps_whole_process", static_cast<double>(frames) / r.wallSeconds},
             {"fps_frame_loop", 1000.0 / (r.updateMean + r.renderMean)},
             {"first_frame_ms", r.firstFrameMs},
             {"render_mean_ms", r.renderMean},
             {"render_p99_ms", r.renderP99}});
  }
  avg.Report(state);
}
BENCHMARK(BM_WindowCrowd)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
