#pragma once
// The goods templates of data/checkpoint_goods.json as prefabs: a WorkerItem of the catalogue's
// kind and a look standing on the object's origin (box, crate, bag, can, spool or case).
#include <vector>

#include "engine/core/prefab.h"
#include "game/checkpoint/item_type.h"
#include "scenes/common/layout_json.h"

namespace rr::checkpoint {

Prefab GoodsPrefab(const layout::Json& entry, ItemType kind);
// Every entry of a catalogue list ("legit" or "stolen").
std::vector<Prefab> GoodsCatalogue(const layout::Json& list, ItemType kind);

}  // namespace rr::checkpoint
