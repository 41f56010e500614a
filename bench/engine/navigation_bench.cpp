// Navigation costs on a 100 m x 100 m level with 200 boxes. Run:
//   engine_bench --benchmark_filter='BM_Nav'
#include <benchmark/benchmark.h>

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
  explicit Level(int boxes = 200) : random_(7) {
    Box({0, -0.5f, 0}, {100, 1, 100}, 0);
    std::uniform_real_distribution<float> place(-46, 46), side(1, 4), turn(0, 360);
    for (int i = 0; i < boxes; ++i) Box({place(random_), 1, place(random_)}, {side(random_), 2, side(random_)}, turn(random_));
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
    std::uniform_real_distribution<float> place(-48, 48);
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
};

void BM_NavBake100m(benchmark::State& state) {
  Level level;
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake());
  state.counters["triangles"] = static_cast<double>(NavMesh::DebugGeometry().triangles.size() / 3);
}
BENCHMARK(BM_NavBake100m)->Unit(benchmark::kMillisecond);

// One frame of the crowd: every agent steered, avoided, moved and written back.
void BM_NavCrowdUpdate(benchmark::State& state) {
  Level level;
  NavMesh::Bake();
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* g = GameObject::Create("Agent");
    g->transform()->SetPosition(level.OpenPoint());
    agents.push_back(g->AddComponent<NavMeshAgent>());
    agents.back()->SetDestination(level.OpenPoint());
  }
  NavigationSystem& navigation = level.navigation();
  std::int64_t frames = 0;
  for (auto _ : state) {
    navigation.OnPreUpdate(kFrame);
    if (++frames % 120 == 0) {
      state.PauseTiming();
      for (NavMeshAgent* a : agents)
        if (a->remainingDistance() < 1.0f) a->SetDestination(level.OpenPoint());
      state.ResumeTiming();
    }
  }
  int walking = 0;
  for (NavMeshAgent* a : agents) walking += a->hasPath() && a->remainingDistance() > 0.5f;
  state.counters["walking"] = walking;
}
BENCHMARK(BM_NavCrowdUpdate)->Arg(8)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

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
