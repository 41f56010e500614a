/*
 * Gives names to enumeration values by using the integer as an index into a constant table, with
 * one range check shared by the overloads.
 */
#include "game/foundation/gameplay_enums.h"

#include <array>

namespace rr {
namespace {

template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, std::int32_t value) {
  // For State, 6 gives "ReturnToBase", while -1 and 15 give "Unknown".
  return value >= 0 && static_cast<std::size_t>(value) < N ? names[static_cast<std::size_t>(value)] : "Unknown";
}

}  // namespace

std::string_view ToString(State value) {
  // The order must match the enumerators' numbers. The size is written by hand, and a name left
  // out would compile and leave an empty last entry.
  static constexpr std::array<std::string_view, 15> names{
      "Idle", "Move", "Patrol", "Chase", "Attack", "Steal", "ReturnToBase", "Hit",
      "Knockback", "StandUp", "Die", "Pause", "Interact", "Celebrate", "Stunned"};
  return NameAt(names, static_cast<std::int32_t>(value));
}

std::string_view ToString(AttackType value) {
  static constexpr std::array<std::string_view, AttackTypeCount> names{"Punch", "Kick", "Bat", "Axe", "Shovel", "Wrench"};
  return NameAt(names, static_cast<std::int32_t>(value));
}

std::string_view ToString(HitType value) {
  static constexpr std::array<std::string_view, HitTypeCount> names{"Light", "Heavy", "Knockdown"};
  return NameAt(names, static_cast<std::int32_t>(value));
}

std::string_view ToString(ItemAcquisitionType value) {
  static constexpr std::array<std::string_view, 3> names{"Free", "Reward", "Buy"};
  return NameAt(names, static_cast<std::int32_t>(value));
}

}  // namespace rr
