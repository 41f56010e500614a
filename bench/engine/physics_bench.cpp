// Physics query and step costs. Run: engine_bench --benchmark_filter='BM_Physics'
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"

namespace rr {
namespace {

// A 100 m square level with a floor and 500 colliders: boxes, spheres and capsules at random
// heights and turns, one in ten a trigger, on two layers.
struct Level {
  std::unique_ptr<World> world = std::make_unique<World>();
  std::vector<Vector3> points;
  std::vector<Vector3> directions;

  explicit Level(int colliders = 500) {
    // GameObject::Create is not told which world to use, so the new one is made current before
    // anything is created.
    world->MakeCurrent();
    // A fixed start value, so each Level draws from the same number sequence and runs can be
    // compared.
    std::uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits over 2^24 give a fraction from 0 up to but not including 1, and a float
      // holds 24 bits exactly. For next(-50, 50), upper bits of 2^23 are one half and give 0.
      return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    // The floor is already one of the colliders, so 499 props make up the 500.
    for (int i = 0; i < colliders - 1; ++i) {
      GameObject* g = GameObject::Create("Prop");
      // The same remainder picks the shape below, so the boxes are on layer 7 and the spheres and
      // capsules on layer 0.
      g->layer = i % 3 == 0 ? 7 : 0;
      g->transform()->SetPosition({next(-50, 50), next(0, 3), next(-50, 50)});
      g->transform()->SetRotation(Euler(0, next(0, 360), 0));
      Collider* c;
      switch (i % 3) {
        case 0: {
          auto* box = g->AddComponent<BoxCollider>();
          box->SetSize({next(0.5f, 3), next(0.5f, 3), next(0.5f, 3)});
          c = box;
          break;
        }
        case 1: {
          auto* sphere = g->AddComponent<SphereCollider>();
          sphere->SetRadius(next(0.3f, 1.5f));
          c = sphere;
          break;
        }
        default:
          c = g->AddComponent<CapsuleCollider>();
          break;
      }
      if (i % 10 == 0) c->SetIsTrigger(true);
    }
    // The count must stay a power of two that matches the & 255 in the benchmarks, which wraps
    // query 256 back to entry 0.
    for (int i = 0; i < 256; ++i) {
      points.push_back({next(-50, 50), next(0.5f, 2), next(-50, 50)});
      directions.push_back(Normalized(Vector3(next(-1, 1), next(-0.2f, 0.2f), next(-1, 1))));
    }
    // Takes the first frame's work out of the timed loops.
    world->Tick(0.02f);
  }
};

void BM_PhysicsOverlapSphere(benchmark::State& state) {
  Level level;
  std::vector<Collider*> results;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    // The results vector is reused, so its storage can carry over from one query to the next.
    found += static_cast<std::size_t>(Physics::OverlapSphere(level.points[i++ & 255], 2.0f, results));
    benchmark::DoNotOptimize(results.data());
  }
  state.counters["hits/query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsOverlapSphere);

void BM_PhysicsRaycast(benchmark::State& state) {
  Level level;
  // The directions are unit vectors, so this is the real reach of the ray.
  const float length = static_cast<float>(state.range(0));
  RaycastHit hit;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const std::size_t k = i++ & 255;
    hits += Physics::Raycast(level.points[k], level.directions[k], hit, length) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycast)->Arg(10)->Arg(50);

void BM_PhysicsSphereCast(benchmark::State& state) {
  Level level;
  RaycastHit hit;
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    const std::size_t k = i++ & 255;
    // Uses the same points, directions and reach as BM_PhysicsRaycast at 10, so the two can be
    // compared for the cost of the 0.5 radius.
    hits += Physics::SphereCast(level.points[k], 0.5f, level.directions[k], hit, 10.0f) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsSphereCast);

// A ray after one unrelated collider moved: the cost of catching up with the scene.
void BM_PhysicsRaycastAfterAMove(benchmark::State& state) {
  Level level;
  Transform* moving = level.world->objects().back()->transform();
  RaycastHit hit;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t k = i++ & 255;
    moving->SetPosition(level.points[k]);
    // The ray starts at the point after the one the collider was just moved to, so it does not
    // begin at that collider's centre.
    benchmark::DoNotOptimize(Physics::Raycast(level.points[(k + 1) & 255], level.directions[k], hit, 10.0f));
  }
}
BENCHMARK(BM_PhysicsRaycastAfterAMove);

// Walks its controller around a circle with gravity, once per fixed step.
class Walker : public Behaviour {
 public:
  // Has to be set before the first FixedUpdate, which uses it unchecked.
  CharacterController* controller = nullptr;
  float angle = 0;
  void FixedUpdate() override {
    angle += 0.05f;
    // Speed times the 0.02 s step: 0.08 sideways and 0.04 down. Turning 0.05 rad a step closes the
    // circle in about 126 steps, with a radius of 1.6 if nothing is in the way. The factor must
    // match the step the world is ticked with.
    controller->Move(Vector3(std::cos(angle) * 4, -2, std::sin(angle) * 4) * 0.02f);
  }
};

void BM_PhysicsFixedStep50Characters(benchmark::State& state) {
  Level level;
  for (int i = 0; i < 50; ++i) {
    GameObject* g = GameObject::Create("Walker");
    g->transform()->SetPosition(level.points[static_cast<std::size_t>(i)] + Vector3(0, 1.5f, 0));
    auto* walker = g->AddComponent<Walker>();
    walker->controller = g->AddComponent<CharacterController>();
    // A different start angle for each, so the walkers do not all head the same way.
    walker->angle = static_cast<float>(i);
  }
  // The characters' first frame runs here, outside the timing.
  level.world->Tick(0.02f);
  for (auto _ : state) level.world->Tick(0.02f);  // exactly one fixed step per frame
}
BENCHMARK(BM_PhysicsFixedStep50Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rr
