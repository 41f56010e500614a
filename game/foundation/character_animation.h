#pragma once
// The animation controller contract shared by the player and every guard, so one controller
// asset serves both. Parameter names are case-sensitive.
#include "game/foundation/gameplay_enums.h"

namespace rr::CharacterAnimation {

inline constexpr const char* MoveSide = "MoveSide";            // float, local x of the movement
inline constexpr const char* MoveForward = "MoveForward";      // float, local z of the movement
inline constexpr const char* MovementSpeed = "MovementSpeed";  // float
inline constexpr const char* IsGrounded = "isGrounded";        // bool
inline constexpr const char* AttackTypeParam = "AttackType";   // float, NormalizeAttackType
inline constexpr const char* DoAttack = "DoAttack";            // trigger
inline constexpr const char* HitTypeParam = "HitType";         // float, NormalizeHitType
inline constexpr const char* DoHit = "DoHit";                  // trigger
inline constexpr const char* StandUp = "StandUp";              // trigger
inline constexpr const char* HandUp = "HandUp";                // bool, the carrying pose

inline constexpr const char* AttackBlendState = "AttackBlend";  // layer 0
inline constexpr const char* FireState = "Fire";                // layer 1, the gun
inline constexpr int BaseLayer = 0;
inline constexpr int UpperBodyLayer = 1;  // carrying and aiming
inline constexpr float PlayerAttackEndTime = 0.75f;  // normalised time of "AttackBlend"
inline constexpr float GuardAttackEndTime = 0.85f;

// Stealable items have a controller of their own.
inline constexpr const char* ItemIsMove = "IsMove";  // bool

}  // namespace rr::CharacterAnimation

namespace rr {

// Blend values from 0 to 1: the value over (declared values - 1), so a new value rescales all.
inline float NormalizeAttackType(AttackType type) {
  return static_cast<float>(static_cast<int>(type)) / static_cast<float>(AttackTypeCount - 1);
}
inline float NormalizeHitType(HitType type) {
  return static_cast<float>(static_cast<int>(type)) / static_cast<float>(HitTypeCount - 1);
}

}  // namespace rr
