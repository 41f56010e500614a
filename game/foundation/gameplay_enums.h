#pragma once
// The enumerations shared by characters, weapons and items. Values are stored and compared as
// these integers, so the numbering is fixed.
#include <cstdint>
#include <string_view>

namespace rr {

// A character's behaviour state (currentState of the player and of each guard).
enum class State : std::int32_t {
  Idle = 0,
  Move = 1,
  Patrol = 2,
  Chase = 3,
  Attack = 4,
  Steal = 5,
  ReturnToBase = 6,
  Hit = 7,
  Knockback = 8,
  StandUp = 9,
  Die = 10,
  Pause = 11,
  Interact = 12,
  Celebrate = 13,
  Stunned = 14,
};

// The kind of melee weapon. A new weapon is a Bat.
enum class AttackType : std::int32_t { Punch = 0, Kick = 1, Bat = 2, Axe = 3, Shovel = 4, Wrench = 5 };
inline constexpr int AttackTypeCount = 6;

// Severity of a received hit; every hit in the game is Light.
enum class HitType : std::int32_t { Light = 0, Heavy = 1, Knockdown = 2 };
inline constexpr int HitTypeCount = 3;

// How the player may take a stealable item. A new item is Reward; an item in a slot is Free.
enum class ItemAcquisitionType : std::int32_t { Free = 0, Reward = 1, Buy = 2 };

static_assert(static_cast<int>(AttackType::Wrench) + 1 == AttackTypeCount, "count follows the declared values");
static_assert(static_cast<int>(HitType::Knockdown) + 1 == HitTypeCount, "count follows the declared values");

// The value's name ("ReturnToBase"), for logs and dumps; "Unknown" outside the enumeration.
std::string_view ToString(State value);
std::string_view ToString(AttackType value);
std::string_view ToString(HitType value);
std::string_view ToString(ItemAcquisitionType value);

}  // namespace rr
