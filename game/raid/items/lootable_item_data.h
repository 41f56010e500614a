#pragma once
// One kind of rot, shared by every item of that kind: the label's name, the price and the
// earnings per second in a slot of the player's base.
#include <cstdint>
#include <string>

namespace rr {

class Inspector;

struct LootableItemData {
  std::string itemName = "Rot";
  std::int32_t basePrice = 0;         // coins: Buy cost; sells for half, placement bonus a tenth
  std::int32_t earningPerSecond = 5;  // coins per second while it sits in the player's base

  void Describe(Inspector& in) const;
};

}  // namespace rr
