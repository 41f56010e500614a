/*
 * Describes the raid characters' animation as a two-layer state graph assembled in code. Small
 * helpers make the states and transitions, Build links them by name, and
 * CharacterAnimatorController hands the finished graph out. On the base layer, triggers start an
 * attack or a hit, and timed exits lead back to Locomotion. The upper layer switches between Empty
 * and Carry on the HandUp bool. Links are plain strings, so renaming a state means changing each
 * transition that names it.
 */
#include "scenes/raid/character_animator_controller.h"

#include "game/foundation/character_animation.h"

namespace rr {

namespace Anim = CharacterAnimation;

namespace {

AnimatorCondition If(const char* parameter) { return {AnimatorConditionMode::If, parameter, 0}; }
AnimatorCondition IfNot(const char* parameter) { return {AnimatorConditionMode::IfNot, parameter, 0}; }

AnimatorState MakeState(const char* name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
  AnimatorState s;
  s.name = name;
  s.length = length;
  s.loop = loop;
  s.events = std::move(events);
  return s;
}

AnimatorStateTransition On(const char* destination, AnimatorCondition condition, float fade) {
  AnimatorStateTransition t;
  t.destination = destination;
  t.conditions = {std::move(condition)};
  t.duration = fade;
  return t;
}
// The condition list stays empty: the source state's own progress ends it, with no parameter
// involved.
AnimatorStateTransition AtEnd(const char* destination, float fade) {
  AnimatorStateTransition t;
  t.destination = destination;
  t.hasExitTime = true;
  t.exitTime = 1;
  t.duration = fade;
  return t;
}

std::shared_ptr<AnimatorController> Build() {
  auto c = std::make_shared<AnimatorController>("CharacterController");
  c->AddFloat(Anim::MoveSide);
  c->AddFloat(Anim::MoveForward);
  c->AddFloat(Anim::MovementSpeed);
  c->AddBool(Anim::IsGrounded, true);
  c->AddFloat(Anim::AttackTypeParam);
  c->AddTrigger(Anim::DoAttack);
  c->AddFloat(Anim::HitTypeParam);
  c->AddTrigger(Anim::DoHit);
  c->AddTrigger(Anim::StandUp);
  c->AddBool(Anim::HandUp);

  // Base layer. The walk and run cycles follow the movement parameters, so one looping state
  // serves all of locomotion.
  c->AddState(MakeState("Locomotion", 1, true));
  // The event sits part way into the swing, so the blow lands with the motion and not at the
  // moment DoAttack is set.
  c->AddState(MakeState(Anim::AttackBlendState, 0.8f, false, {{0.45f, "PerformAttack"}}));
  c->AddState(MakeState("Hit", 0.35f, false));
  c->AddState(MakeState("KnockedDown", 1, true));
  c->AddState(MakeState("StandUp", 1.4f, false));

  // Any-state transitions let an attack or a hit cut into whatever the base layer is playing.
  c->AddAnyStateTransition(On(Anim::AttackBlendState, If(Anim::DoAttack), 0.05f));
  c->AddAnyStateTransition(On("Hit", If(Anim::DoHit), 0.05f));
  c->AddTransition("Hit", AtEnd("KnockedDown", 0.1f));
  // KnockedDown loops and has no timed exit, so the character stays down until StandUp is set.
  c->AddTransition("KnockedDown", On("StandUp", If(Anim::StandUp), 0.1f));
  // Covers a StandUp that arrives during the short Hit state: the character rises without lying
  // down first.
  c->AddTransition("Hit", On("StandUp", If(Anim::StandUp), 0.1f));
  c->AddTransition("StandUp", AtEnd("Locomotion", 0.15f));
  c->AddTransition(Anim::AttackBlendState, AtEnd("Locomotion", 0.1f));

  // Upper body: arms up while carrying, the gun's shot.
  int upper = c->AddLayer("UpperBody", 0);
  c->AddState(MakeState("Empty", 1, true), upper);
  c->AddState(MakeState("Carry", 1, true), upper);
  c->AddState(MakeState(Anim::FireState, 0.3f, false), upper);
  c->AddTransition("Empty", On("Carry", If(Anim::HandUp), 0.1f), upper);
  c->AddTransition("Carry", On("Empty", IfNot(Anim::HandUp), 0.1f), upper);
  // A shot ends in Empty, not Carry; if HandUp is still set, Empty's own transition raises the
  // arms again.
  c->AddTransition(Anim::FireState, AtEnd("Empty", 0.05f), upper);
  return c;
}

}  // namespace

AnimatorControllerPtr CharacterAnimatorController() {
  static const AnimatorControllerPtr controller = Build();
  return controller;
}

}  // namespace rr
