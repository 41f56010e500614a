#pragma once
// The raid's services: the sound-effect service and the music on the shared mixer, and the ad
// service (ids from data/raid_layout.json, "ads") when the game was started here rather than
// through the splash.
#include "scenes/common/layout_json.h"

namespace rr {

void BuildRaidServices(const layout::Json& root);

}  // namespace rr
