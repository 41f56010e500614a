// The checkpoint scene ("Checkpoint") in process:
//   BM_CheckpointSceneBuild      building the scene, the navigation bake and its first frame
//   BM_CheckpointFirstFrameDrawn the same, and that first frame drawn offscreen at 1480 x 720
//   BM_CheckpointLogicFrame      one frame of game logic, no drawing, over the first 20 s of a
//                                visit (the worker walks in, hands over, passes the scanner and
//                                waits; the coins fly; the camera moves)
//   BM_CheckpointDrawnFrame      the same frames drawn offscreen (llvmpipe here), finished
// The build and first frame should stay under 0.8 s and the logic frame under 0.5 ms. The frame
// benchmarks report heap allocations per frame, ours and the GL driver's apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/allocation_counter.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "runtime/offscreen_view.h"
#include "scenes/common/scene_names.h"
#include "scenes/scene_registry.h"

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 1480, kHeight = 720;
constexpr int kVisitFrames = 20 * 60;

struct Checkpoint {
  World world;
  Checkpoint() {
    Screen::SetSize(kWidth, kHeight);
    RegisterScenes();
    world.scenes().Activate(kCheckpointSceneIndex);
  }
};

class AllocationsPerFrame {
 public:
  AllocationsPerFrame() : start_(AllocationCounter::Now()) {}
  void Report(benchmark::State& state) const {
    const AllocationCounts d = AllocationCounter::Now() - start_;
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["allocs/frame"] = static_cast<double>(d.allocations) / frames;
    state.counters["bytes/frame"] = static_cast<double>(d.bytes) / frames;
    state.counters["driver_allocs/frame"] = static_cast<double>(d.driverAllocations) / frames;
  }

 private:
  AllocationCounts start_;
};

void BM_CheckpointSceneBuild(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  for (auto _ : state) {
    Checkpoint scene;
    scene.world.Tick(kFrame);
  }
}
BENCHMARK(BM_CheckpointSceneBuild)->Unit(benchmark::kMillisecond);

void BM_CheckpointFirstFrameDrawn(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  std::string error;
  auto view = OffscreenView::Create(kWidth, kHeight, &error);
  if (!view) return state.SkipWithError(("no offscreen GL: " + error).c_str());
  for (auto _ : state) {
    Checkpoint scene;
    scene.world.Tick(kFrame);
    if (!view->Draw(scene.world, &error)) return state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_CheckpointFirstFrameDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckpointLogicFrame(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  Checkpoint scene;
  scene.world.Tick(kFrame);
  const AllocationsPerFrame allocations;
  for (auto _ : state) scene.world.Tick(kFrame);
  allocations.Report(state);
  state.counters["objects"] = static_cast<double>(scene.world.objects().size());
}
BENCHMARK(BM_CheckpointLogicFrame)->Unit(benchmark::kMicrosecond)->Iterations(kVisitFrames);

void BM_CheckpointDrawnFrame(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  std::string error;
  auto view = OffscreenView::Create(kWidth, kHeight, &error);
  if (!view) return state.SkipWithError(("no offscreen GL: " + error).c_str());
  Checkpoint scene;
  scene.world.Tick(kFrame);
  if (!view->Draw(scene.world, &error)) return state.SkipWithError(error.c_str());
  const AllocationsPerFrame allocations;
  for (auto _ : state) {
    scene.world.Tick(kFrame);
    if (!view->Draw(scene.world, &error)) return state.SkipWithError(error.c_str());
  }
  allocations.Report(state);
}
BENCHMARK(BM_CheckpointDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kVisitFrames);

}  // namespace
}  // namespace rr
