// The raid scene ("CollectRots") frame by frame, in process:
//   BM_RaidSceneBuild   building the scene, its first frame and the navigation bake
//   BM_RaidLogicFrame   one frame of game logic, no drawing (the player runs in circles)
//   BM_RaidDrawnFrame   the same frame drawn offscreen at 1480 x 720 (llvmpipe here), finished
//   BM_RaidLogicFrameApart/0   the logic frame with the thread asleep for the rest of a 60 Hz
//                              frame in between, as a paced or drawing frame loop has it
//   BM_RaidLogicFrameApart/1   the logic frame after the thread walked 64 MB, caches cold
// The drawn frame should stay under 16.7 ms to hold 60 frames per second. Both report the heap
// allocations and bytes per frame once warm: ours (allocs/frame, bytes/frame, which should be
// 0) and the GL driver's apart. The drawn frame also says how long its logic took (update_us),
// against BM_RaidLogicFrame's time for the same logic undrawn. Frames back to back find the
// game's data in the caches; the Apart cases show what the same logic costs when it comes back
// to them after a frame's time (update_us), which is what the drawn frame's logic sees.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/allocation_counter.h"
#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "game/foundation/input_system_simulator.h"
#include "runtime/offscreen_view.h"
#include "scenes/raid/collect_rots_scene.h"
#include "scenes/scene_registry.h"

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1480, kHeight = 720;

// A raid under way: built, started and played for a second.
struct Raid {
  World world;
  float t = 0;
  Raid() {
    Screen::SetSize(kWidth, kHeight);
    RegisterScenes();
    world.scenes().Activate(kCollectRotsSceneIndex);
    for (int i = 0; i < 60; ++i) Step();
  }
  ~Raid() { Steer(0); }
  // The stick turns slowly round, so the player keeps running in a wide circle.
  void Steer(float angle) {
    InputSystemSimulator::SetAxis("Horizontal", std::sin(angle));
    InputSystemSimulator::SetAxis("Vertical", std::cos(angle));
  }
  void Step() {
    t += kFrame;
    Steer(t * 0.8f);
    world.Tick(kFrame);
  }
};

// Allocation counters over the timed frames.
class AllocationsPerFrame {
 public:
  AllocationsPerFrame() : start_(AllocationCounter::Now()) {}
  void Report(benchmark::State& state) const {
    const AllocationCounts d = AllocationCounter::Now() - start_;
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs/frame"] = static_cast<double>(d.allocations) / frames;
    state.counters["bytes/frame"] = static_cast<double>(d.bytes) / frames;
    state.counters["driver_allocs/frame"] = static_cast<double>(d.driverAllocations) / frames;
    state.counters["driver_bytes/frame"] = static_cast<double>(d.driverBytes) / frames;
  }

 private:
  AllocationCounts start_;
};

void BM_RaidSceneBuild(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  for (auto _ : state) {
    World world;
    RegisterScenes();
    world.scenes().Activate(kCollectRotsSceneIndex);
    world.Tick(kFrame);
  }
}
BENCHMARK(BM_RaidSceneBuild)->Unit(benchmark::kMillisecond);

void BM_RaidLogicFrame(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  Raid raid;
  const AllocationsPerFrame allocations;
  for (auto _ : state) raid.Step();
  allocations.Report(state);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["objects"] = static_cast<double>(raid.world.objects().size());
}
BENCHMARK(BM_RaidLogicFrame)->Unit(benchmark::kMicrosecond);

void BM_RaidDrawnFrame(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  std::string error;
  auto view = OffscreenView::Create(kWidth, kHeight, &error);
  if (!view) {
    state.SkipWithError(("no offscreen GL: " + error).c_str());
    return;
  }
  Raid raid;
  // Warm-up: the first draws make the GPU buffers, textures and the driver's shader variants.
  for (int i = 0; i < 30; ++i) {
    raid.Step();
    if (!view->Draw(raid.world, &error)) return state.SkipWithError(error.c_str());
  }
  const AllocationsPerFrame allocations;
  double updateSeconds = 0;  // the logic's share of the frame, to hold against BM_RaidLogicFrame
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    raid.Step();
    updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!view->Draw(raid.world, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  allocations.Report(state);
  state.counters["update_us"] = updateSeconds * 1e6 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaidDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RaidLogicFrameApart(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  Raid raid;
  const bool walk = state.range(0) == 1;
  std::vector<std::uint64_t> junk(walk ? (64u << 20) / sizeof(std::uint64_t) : 0, 1);
  std::uint64_t sum = 0;
  double updateSeconds = 0;
  for (auto _ : state) {
    if (walk) {
      for (std::size_t i = 0; i < junk.size(); i += 8) sum += junk[i]++;
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(16000));
    }
    const auto t0 = std::chrono::steady_clock::now();
    raid.Step();
    updateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["update_us"] = updateSeconds * 1e6 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_RaidLogicFrameApart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rr
