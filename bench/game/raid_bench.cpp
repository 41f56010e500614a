// The raid scene ("CollectRots") frame by frame, in process:
//   BM_RaidSceneBuild   building the scene, its first frame and the navigation bake
//   BM_RaidLogicFrame   one frame of game logic, no drawing (the player runs in circles)
//   BM_RaidDrawnFrame   the same frame drawn offscreen at 1480 x 720 (llvmpipe here), finished
// The drawn frame should stay under 16.7 ms to hold 60 frames per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "game/foundation/input_system_simulator.h"
#include "runtime/offscreen_view.h"
#include "scenes/collect_rots_scene.h"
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
  for (auto _ : state) raid.Step();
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
  for (auto _ : state) {
    raid.Step();
    if (!view->Draw(raid.world, &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RaidDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace rr
