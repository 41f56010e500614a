// The raid scene ("CollectRots") with N guards in all, logic only, no drawing:
//   BM_RaidGuards/N   one frame with the scene's three base guards and N - 3 more, each patrolling
//                     a cell of a grid laid over the map, while the player runs a wide circle
//                     through them, so those within sight chase, strike and knock it about.
// Counters: the guards in all, and those chasing or striking on an average frame.
// A frame at 256 guards should stay under 1.5 ms, and 256 should cost at most 4.5 times 64:
// every guard's search is one sphere query and a walk over one base's slots.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/screen.h"
#include "game/foundation/input_system_simulator.h"
#include "game/raid/guards/base_guard_controller.h"
#include "scenes/common/scene_names.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/raid_guard.h"
#include "scenes/scene_registry.h"

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kMapHalf = 28;   // guards keep inside the outer walls
constexpr float kCell = 7;       // side of one guard's patrol square

struct GuardedRaid {
  World world;
  std::vector<Ref<BaseGuardController>> guards;
  float t = 0;

  explicit GuardedRaid(int count) {
    Screen::SetSize(1480, 720);
    Random::InitState(1);
    RegisterScenes();
    world.scenes().Activate(kCollectRotsSceneIndex);
    Step();  // the scene stands and the navigation mesh is baked
    for (const auto& g : world.objects())
      if (auto* guard = g->GetComponent<BaseGuardController>()) guards.emplace_back(guard);
    AddGuards(count - static_cast<int>(guards.size()));
    for (int i = 0; i < 120; ++i) Step();  // everyone out on patrol
  }
  ~GuardedRaid() { Steer(0); }

  // Extra guards on a grid of patrol squares, row by row, each starting in its square's middle.
  void AddGuards(int n) {
    const layout::Json& look = layout::Member(layout::Member(layout::RotCatalogueData(), "enemyBases")[0], "guard");
    const int perRow = static_cast<int>(2 * kMapHalf / kCell);
    World::BuildScope scope(world);
    GameObject* areas = GameObject::Create("BenchPatrolAreas");
    for (int i = 0; i < n; ++i) {
      const int cell = i % (perRow * perRow);
      const Vector3 centre(-kMapHalf + kCell * (static_cast<float>(cell % perRow) + 0.5f), 0,
                           -kMapHalf + kCell * (static_cast<float>(cell / perRow) + 0.5f));
      const std::string name = "BenchGuard" + std::to_string(i);
      BaseGuardController* guard = BuildRaidGuard(name, centre, Quat::identity, look);
      GameObject* area = GameObject::Create(name + "PatrolArea", areas->transform());
      area->transform()->SetPosition(centre + Vector3(0, 1, 0));
      auto* box = area->AddComponent<BoxCollider>();
      box->SetSize({kCell, 2, kCell});
      box->SetIsTrigger(true);
      box->SetEnabled(false);  // a marker, as the scene's are
      guard->patrolArea = box;
      guards.emplace_back(guard);
    }
  }

  // The stick turns slowly round, so the player keeps running a wide circle across the map.
  void Steer(float angle) {
    InputSystemSimulator::SetAxis("Horizontal", std::sin(angle));
    InputSystemSimulator::SetAxis("Vertical", std::cos(angle));
  }
  void Step() {
    t += kFrame;
    Steer(t * 0.5f);
    world.Tick(kFrame);
  }
  int Engaged() const {
    int n = 0;
    for (const auto& r : guards)
      if (const BaseGuardController* g = r.get(); g && (g->currentState == State::Chase || g->currentState == State::Attack))
        ++n;
    return n;
  }
};

void BM_RaidGuards(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  const int count = static_cast<int>(state.range(0));
  GuardedRaid raid(count);
  double engaged = 0;
  for (auto _ : state) {
    raid.Step();
    state.PauseTiming();
    engaged += raid.Engaged();
    state.ResumeTiming();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["guards"] = static_cast<double>(raid.guards.size());
  state.counters["engaged"] = engaged / frames;
}
BENCHMARK(BM_RaidGuards)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rr
