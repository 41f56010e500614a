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

// A character's or guard's capsule from its tuning section ("capsuleRadius", "capsuleHeight"),
// in metres: 0.05 .. 5 across, 0.2 .. 10 high, so bodies and the nav mesh cut for them stay sane.
float CapsuleRadius(const Json& tuning);
float CapsuleHeight(const Json& tuning);

// A place where something stands on the map (Vec3 of j's key): over the ground of
// raid_layout.json, else one error naming the field and the fallback.
Vector3 GroundPosition(const Json& j, std::string_view key, Vector3 fallback);

}  // namespace rr::layout
