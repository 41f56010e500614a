// Navigation costs on a 100 m x 100 m level with 200 boxes (the crowd also on levels grown with
// its size). Run:
//   engine_bench --benchmark_filter='BM_Nav'
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/box_collider.h"

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60;

class Level {
 public:
  // scale widens the ground and adds boxes with its area, so box density stays the same.
  explicit Level(int boxes = 200, float scale = 1) : random_(7), half_(48 * scale) {
    Box({0, -0.5f, 0}, {100 * scale, 1, 100 * scale}, 0);
    std::uniform_real_distribution<float> place(-46 * scale, 46 * scale), side(1, 4), turn(0, 360);
    const int count = static_cast<int>(std::lround(boxes * scale * scale));
    for (int i = 0; i < count; ++i) Box({place(random_), 1, place(random_)}, {side(random_), 2, side(random_)}, turn(random_));
  }
  // The ground split in two by a wall along x = 0 with a 6 m opening in the middle.
  static std::unique_ptr<Level> WithOpening() {
    auto level = std::make_unique<Level>(0);
    level->Box({0, 1, 26.5f}, {1, 2, 47}, 0);
    level->Box({0, 1, -26.5f}, {1, 2, 47}, 0);
    return level;
  }
  World& world() { return world_; }
  NavigationSystem& navigation() { return world_.System<NavigationSystem>(); }
  // A random point on the mesh.
  Vector3 OpenPoint() {
    std::uniform_real_distribution<float> place(-half_, half_);
    NavMeshHit hit;
    for (;;)
      if (NavMesh::SamplePosition({place(random_), 0, place(random_)}, hit, 1.0f, NavMesh::AllAreas)) return hit.position;
  }

 private:
  void Box(const Vector3& center, const Vector3& size, float yaw) {
    GameObject* g = GameObject::Create("Box");
    g->layer = LayerMask::NameToLayer("Ground");
    g->transform()->SetPosition(center);
    g->transform()->SetEulerAngles({0, yaw, 0});
    g->AddComponent<BoxCollider>()->SetSize(size);
  }
  World world_;
  std::mt19937 random_;
  float half_;
};

void BM_NavBake100m(benchmark::State& state) {
  Level level;
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake());
  state.counters["triangles"] = static_cast<double>(NavMesh::DebugGeometry().triangles.size() / 3);
}
BENCHMARK(BM_NavBake100m)->Unit(benchmark::kMillisecond);

// One frame of the crowd: every agent steered, avoided, moved and written back. Every agent
// walks all the time (one near its destination is sent on to the next, untimed). Crowds still
// bunch up over time (two streams meeting in a gap between boxes hold each other up, and more
// agents join the knot), so every size and every run plays the same frames: a fixed count, the
// same 20 s of walking, instead of as many as the timer asks for.
constexpr int kCrowdFrames = 1200;
void RunCrowd(benchmark::State& state, Level& level) {
  NavMesh::Bake();
  struct Walker {
    NavMeshAgent* agent;
    Vector3 destination;
  };
  std::vector<Walker> walkers;
  auto sendOn = [&level](Walker& w) {
    w.destination = level.OpenPoint();
    w.agent->SetDestination(w.destination);
  };
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* g = GameObject::Create("Agent");
    g->transform()->SetPosition(level.OpenPoint());
    walkers.push_back({g->AddComponent<NavMeshAgent>(), {}});
    sendOn(walkers.back());
  }
  NavigationSystem& navigation = level.navigation();
  auto nearEnd = [](const Walker& w) { return Distance(w.agent->transform()->position(), w.destination) < 2.0f; };
  auto frame = [&](bool timed) {
    navigation.OnPreUpdate(kFrame);
    for (Walker& w : walkers)
      if (nearEnd(w)) {
        if (timed) state.PauseTiming();
        sendOn(w);
        if (timed) state.ResumeTiming();
      }
  };
  for (int i = 0; i < 120; ++i) frame(false);  // spread out from where they started
  for (auto _ : state) frame(true);
  int walking = 0;
  for (const Walker& w : walkers) walking += w.agent->hasPath() && w.agent->remainingDistance() > 0.5f;
  state.counters["walking"] = walking;
  // How crowded it is: agents within 3 m of one, on average (avoidance work grows with it).
  int near = 0;
  for (const Walker& a : walkers)
    for (const Walker& b : walkers)
      near += &a != &b && Distance(a.agent->transform()->position(), b.agent->transform()->position()) < 3.0f;
  state.counters["neighbours"] = static_cast<double>(near) / static_cast<double>(walkers.size());
  state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every crowd on the same 100 m level: more agents also means a more crowded level.
void BM_NavCrowdUpdate(benchmark::State& state) {
  Level level;
  RunCrowd(state, level);
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(8)->Arg(64)->Arg(256)->Iterations(kCrowdFrames)->Unit(benchmark::kMicrosecond);

// The level grows with the crowd (64 agents on the 100 m level, 256 on 200 m with four times the
// boxes), so every size meets as many neighbours and walls: what is left of the growth is the
// crowd's size itself.
void BM_NavCrowdUpdateSameDensity(benchmark::State& state) {
  Level level(200, std::sqrt(static_cast<float>(state.range(0)) / 64));
  RunCrowd(state, level);
}
BENCHMARK(BM_NavCrowdUpdateSameDensity)->Arg(8)->Arg(64)->Arg(256)->Iterations(kCrowdFrames)->Unit(
    benchmark::kMicrosecond);

// A gate switched on or off and the frame that carves it; framesToReflect counts the frames
// until a path across the gate sees the change.
void BM_NavCarveToggle(benchmark::State& state) {
  auto level = Level::WithOpening();
  NavMesh::Bake();
  GameObject* g = GameObject::Create("Gate");
  g->transform()->SetPosition({0, 1, 0});
  auto* gate = g->AddComponent<NavMeshObstacle>();
  gate->size = {1, 2, 6};
  NavigationSystem& navigation = level->navigation();
  auto blocked = [] {
    NavMeshPath path;
    NavMesh::CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path);
    return path.status != NavMeshPathStatus::PathComplete;
  };
  int framesToReflect = 0;
  gate->carving = true;
  while (!blocked() && framesToReflect < 10) {
    navigation.OnPreUpdate(kFrame);
    ++framesToReflect;
  }
  for (auto _ : state) {
    gate->carving = !gate->carving;
    navigation.OnPreUpdate(kFrame);
  }
  state.counters["framesToReflect"] = framesToReflect;
  state.counters["obstacleSlots"] = navigation.obstacleSlotsInUse();
}
BENCHMARK(BM_NavCarveToggle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rr
