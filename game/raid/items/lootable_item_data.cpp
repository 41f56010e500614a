/*
 * Writes an item kind's name, price and earning rate to the inspector.
 */
#include "game/raid/items/lootable_item_data.h"

#include "engine/core/inspector.h"

namespace rr {

void LootableItemData::Describe(Inspector& in) const {
  in.Field("itemName", itemName);
  in.Field("basePrice", basePrice);
  in.Field("earningPerSecond", earningPerSecond);
}

}  // namespace rr
