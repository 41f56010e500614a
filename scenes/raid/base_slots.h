#pragma once
// A base's earning slots: for each, its trigger and BaseSlotManager, the pad it stands on, the
// point an item sits at, the purse text over it and the sparkles of a full purse. The look and
// sizes come from data/rot_catalogue.json.
#include <string>

#include "engine/math/color.h"

#include "scenes/common/layout_json.h"

namespace rr {

class HomeBaseZone;

// One slot per [x, z] pair, in the zone's own space and in order, named prefix + "Slot" + i;
// malformed entries are skipped. Rots in them look towards heading (degrees about y; 0 is +z):
// out of the base's opening. glow colours the pads' lit rims.
void BuildSlots(HomeBaseZone& zone, const layout::Json& points, const std::string& prefix, float heading = 0,
                Color glow = Color::FromHex(0x7FB8FF));

}  // namespace rr
