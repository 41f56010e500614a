#include "scenes/raid/raid_data.h"

namespace rr::layout {

const Json& RaidLayout() { return File("raid_layout.json"); }
const Json& RotCatalogueData() { return File("rot_catalogue.json"); }
const Json& RaidWorld() { return File("raid_world.json"); }

}  // namespace rr::layout
