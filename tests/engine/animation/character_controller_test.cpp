// The controller shape the game's characters use: locomotion driven by floats, an attack on a
// trigger with a strike event, a hit that knocks the character down until a stand-up
// trigger, and an upper-body layer for carrying whose weight the game sets.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/animation/aim_rig.h"
#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"

namespace rr {
namespace {

using Mode = AnimatorConditionMode;
constexpr float kFrame = 0.05f;

std::shared_ptr<AnimatorController> CharacterController() {
  auto c = std::make_shared<AnimatorController>("Character");
  for (const char* f : {"MoveForward", "MoveSide", "MovementSpeed", "AttackType", "HitType"}) c->AddFloat(f);
  c->AddBool("isGrounded", true);
  c->AddBool("HandUp");
  for (const char* t : {"DoAttack", "DoHit", "StandUp"}) c->AddTrigger(t);

  c->AddState({.name = "Locomotion", .length = 0.8f, .loop = true, .events = {{0.25f, "FootStep"}, {0.75f, "FootStep"}}});
  c->AddState({.name = "AttackBlend", .length = 1.0f, .events = {{0.4f, "PerformAttack"}}});
  c->AddState({.name = "Hit", .length = 0.4f});
  c->AddState({.name = "LyingDown", .length = 1.0f, .loop = true});
  c->AddState({.name = "StandingUp", .length = 0.6f});
  c->AddAnyStateTransition({.destination = "Hit", .conditions = {{Mode::If, "DoHit"}}, .duration = 0.05f});
  c->AddTransition("Locomotion", {.destination = "AttackBlend", .conditions = {{Mode::If, "DoAttack"}}, .duration = 0.1f});
  c->AddTransition("AttackBlend", {.destination = "Locomotion", .hasExitTime = true, .exitTime = 0.95f, .duration = 0.1f});
  c->AddTransition("Hit", {.destination = "LyingDown", .hasExitTime = true, .exitTime = 1});
  c->AddTransition("LyingDown", {.destination = "StandingUp", .conditions = {{Mode::If, "StandUp"}}});
  c->AddTransition("StandingUp", {.destination = "Locomotion", .hasExitTime = true, .exitTime = 1, .duration = 0.2f});

  const int upper = c->AddLayer("UpperBody", 0);
  c->AddState({.name = "ArmsDown", .loop = true}, upper);
  c->AddState({.name = "CarryUp", .loop = true}, upper);
  c->AddState({.name = "Fire", .length = 0.3f}, upper);
  c->AddTransition("ArmsDown", {.destination = "CarryUp", .conditions = {{Mode::If, "HandUp"}}}, upper);
  c->AddTransition("CarryUp", {.destination = "ArmsDown", .conditions = {{Mode::IfNot, "HandUp"}}}, upper);
  c->AddTransition("Fire", {.destination = "ArmsDown", .hasExitTime = true, .exitTime = 1}, upper);
  return c;
}

class Fighter : public Behaviour {
 public:
  Animator* animator = nullptr;
  int strikes = 0, footsteps = 0;
  void Awake() override {
    animator = GetComponent<Animator>();
    animator->AddEventHandler(this, "PerformAttack", [this] { ++strikes; });
    animator->AddEventHandler(this, "FootStep", [this] { ++footsteps; });
  }
};

TEST(CharacterControllerTest, AttackHitLieDownStandUpAndCarry) {
  LogCapture log;
  World world;
  GameObject* g = GameObject::Create("Player");
  auto* animator = g->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(CharacterController());
  auto* fighter = g->AddComponent<Fighter>();
  auto* rig = g->AddComponent<AimRig>();
  auto run = [&](float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Tick(kFrame);
  };
  auto state = [&] { return animator->GetCurrentAnimatorStateInfo(0); };

  animator->SetFloat("MoveForward", 1);
  animator->SetFloat("MovementSpeed", 1);
  run(0.8f);
  EXPECT_EQ(fighter->footsteps, 2);

  // The game ends an attack itself once AttackBlend reaches 0.75.
  animator->SetFloat("AttackType", 0.4f);
  animator->SetTrigger("DoAttack");
  world.Tick(kFrame);
  ASSERT_TRUE(state().IsName("AttackBlend"));
  int frames = 0;
  while (!(state().IsName("AttackBlend") && state().normalizedTime >= 0.75f) && frames < 100) {
    world.Tick(kFrame);
    ++frames;
  }
  EXPECT_NEAR(frames, 15, 1);  // 0.75 of a 1 s state at 0.05 s a frame
  EXPECT_EQ(fighter->strikes, 1);
  animator->ResetTrigger("DoAttack");
  run(0.25f);
  EXPECT_TRUE(state().IsName("Locomotion"));

  // Carrying: the game sets layer 1 and HandUp together.
  animator->SetLayerWeight(1, 1);
  animator->SetBool("HandUp", true);
  world.Tick(kFrame);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("CarryUp"));

  // A hit drops the pose and lays the character down until it is told to stand up.
  animator->SetTrigger("DoHit");
  animator->SetLayerWeight(1, 0);
  animator->SetBool("HandUp", false);
  world.Tick(kFrame);
  EXPECT_TRUE(state().IsName("Hit"));
  run(1.0f);
  EXPECT_TRUE(state().IsName("LyingDown"));
  animator->SetTrigger("StandUp");
  world.Tick(kFrame);
  EXPECT_TRUE(state().IsName("StandingUp"));
  run(0.7f);
  EXPECT_TRUE(state().IsName("Locomotion"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("ArmsDown"));

  // The gun: its shot plays from the start on layer 1, and the aiming rig holds its weight.
  rig->SetWeight(1.5f);
  EXPECT_EQ(rig->weight(), 1.0f);
  rig->SetWeight(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(rig->weight(), 0.0f);
  animator->SetLayerWeight(1, 1);
  animator->Play("Fire", 1, 0);
  run(0.35f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("ArmsDown"));
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace rr
