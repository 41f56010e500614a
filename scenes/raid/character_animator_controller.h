#pragma once
// The one animation controller of every raid character, the player and the guards: the
// parameters of the shared contract, the base layer (locomotion, "AttackBlend" with its
// "PerformAttack" blow, hit, lying, "StandUp") and the upper-body layer (carry, "Fire").
#include "engine/animation/animator_controller.h"

namespace rr {

// Built once and shared.
AnimatorControllerPtr CharacterAnimatorController();

}  // namespace rr
