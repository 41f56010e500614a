#pragma once
// The raid scene "CollectRots" (build index 2): a small walled map at human scale with ramps, a
// lookout and the player's base, two characters (the second waits where its unlock pad will
// stand), the orbit camera on a full-screen touch area, the HUD and the settings panel, the
// raid's economy (rots, slots, gates, enemy bases, the market, the coin effect), the sound
// service and the ad service. Numbers come from data/raid_layout.json and data/rot_catalogue.json.
#include "scenes/common/scene_names.h"

namespace rr {

void BuildCollectRotsScene();

}  // namespace rr
