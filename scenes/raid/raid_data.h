#pragma once
// The raid's tuning files, each parsed once: data/raid_layout.json (the map, the characters, the
// camera, the HUD, the rewards) and data/rot_catalogue.json (the rots, the bases' slots, gates
// and stock, the market) and data/raid_world.json (the rotation, lock and unlock pads, the pet,
// the saucer and parade, the intro and the surprise popup). An unreadable file logs one error
// and reads as empty.
#include "scenes/common/layout_json.h"

namespace rr::layout {

const Json& RaidLayout();
const Json& RotCatalogueData();
const Json& RaidWorld();

}  // namespace rr::layout
