/*
 * Maps each item type to a fixed name; a value outside the enumerators gives "Unknown".
 */
#include "game/checkpoint/item_type.h"

namespace rr::checkpoint {

std::string_view ToString(ItemType type) {
  switch (type) {
    case ItemType::None: return "None";
    case ItemType::Legit: return "Legit";
    case ItemType::Stolen: return "Stolen";
  }
  return "Unknown";
}

}  // namespace rr::checkpoint
