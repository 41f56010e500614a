/*
 * Prices a piece of goods on enabling and reports its kind and price to the inspector.
 */
#include "game/checkpoint/worker_item.h"

#include "engine/core/random.h"

namespace rr::checkpoint {

// Range excludes its upper bound; the + 1 keeps 99 possible.
void WorkerItem::OnEnable() { Price = Random::Range(MinPrice, MaxPrice + 1); }

void WorkerItem::Describe(Inspector& in) const {
  in.Enum("ItemType", ToString(ItemType));
  in.Field("Price", Price);
}

}  // namespace rr::checkpoint
