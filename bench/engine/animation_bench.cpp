// Per-frame cost of animators shaped like the game's characters (locomotion, attack with a
// strike event, hit, upper-body layer), each set as game code sets them every frame.
// Run: engine_bench --benchmark_filter=BM_Animators
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/core/world.h"

namespace rr {
namespace {

// Builds the one controller that all the animators of a run share. The base layer moves between
// Locomotion and AttackBlend, and DoHit leads to Hit from any state; the second layer switches
// between two arm states.
std::shared_ptr<AnimatorController> Character() {
  using Mode = AnimatorConditionMode;
  auto c = std::make_shared<AnimatorController>("Character");
  for (const char* f : {"MoveForward", "MoveSide", "MovementSpeed", "AttackType", "HitType"}) c->AddFloat(f);
  c->AddBool("isGrounded", true);
  c->AddBool("HandUp");
  for (const char* t : {"DoAttack", "DoHit", "StandUp"}) c->AddTrigger(t);
  c->AddState({.name = "Locomotion", .length = 0.8f, .loop = true, .events = {{0.25f, "FootStep"}, {0.75f, "FootStep"}}});
  c->AddState({.name = "AttackBlend", .length = 1, .events = {{0.4f, "PerformAttack"}}});
  c->AddState({.name = "Hit", .length = 0.4f});
  c->AddAnyStateTransition({.destination = "Hit", .conditions = {{Mode::If, "DoHit"}}});
  c->AddTransition("Locomotion", {.destination = "AttackBlend", .conditions = {{Mode::If, "DoAttack"}}, .duration = 0.1f});
  // No condition here or on the way out of Hit: these states are left by exit time alone, so no
  // parameter has to be set to get back to Locomotion.
  c->AddTransition("AttackBlend", {.destination = "Locomotion", .hasExitTime = true, .exitTime = 0.95f, .duration = 0.1f});
  c->AddTransition("Hit", {.destination = "Locomotion", .hasExitTime = true, .exitTime = 1});
  const int upper = c->AddLayer("UpperBody", 0);
  c->AddState({.name = "ArmsDown", .loop = true}, upper);
  c->AddState({.name = "CarryUp", .loop = true}, upper);
  // HandUp is a bool, not a trigger, so this pair with opposite tests follows its value and the
  // layer stays put until it changes.
  c->AddTransition("ArmsDown", {.destination = "CarryUp", .conditions = {{Mode::If, "HandUp"}}}, upper);
  c->AddTransition("CarryUp", {.destination = "ArmsDown", .conditions = {{Mode::IfNot, "HandUp"}}}, upper);
  return c;
}

// Stands in for a character's script. Awake uses the Animator without a check, so the object must
// have one by then; BM_Animators adds it first.
class Driver : public Behaviour {
 public:
  Animator* animator = nullptr;
  int frame = 0, steps = 0;
  void Awake() override {
    animator = GetComponent<Animator>();
    animator->AddEventHandler(this, "FootStep", [this] { ++steps; });
    animator->AddEventHandler(this, "PerformAttack", [this] { ++steps; });
  }
  void Update() override {
    ++frame;
    animator->SetFloat("MoveForward", 0.7f);
    animator->SetFloat("MoveSide", 0.1f);
    animator->SetFloat("MovementSpeed", 1);
    animator->SetBool("isGrounded", true);
    // At 60 frames a second this asks for an attack every 1.5 s.
    if (frame % 90 == 0) animator->SetTrigger("DoAttack");
    // Writes false at frame 200, true at 400 and false at 600, so the arms switch every 200 frames
    // from frame 400 on.
    if (frame % 200 == 0) animator->SetBool("HandUp", frame % 400 == 0);
    // Late in an attack a DoAttack still waiting is dropped, so it cannot start another one
    // straight after.
    if (animator->GetCurrentAnimatorStateInfo(0).IsName("AttackBlend") &&
        animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.75f)
      animator->ResetTrigger("DoAttack");
  }
};

void BM_Animators(benchmark::State& state) {
  World world;
  auto controller = Character();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* g = GameObject::Create("Guard");
    g->AddComponent<Animator>()->SetRuntimeAnimatorController(controller);
    g->AddComponent<Driver>();
  }
  for (auto _ : state) world.Tick(1.0f / 60);
  // One item is one animator for one frame: 100 iterations with 64 animators make 6400 items, so
  // the item rate can be compared between sizes.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetLabel("frames; items = animator frames incl. the game's per-frame sets");
}
BENCHMARK(BM_Animators)->Arg(1)->Arg(16)->Arg(64);

}  // namespace
}  // namespace rr
