#pragma once
// The main camera with the listener, driven by the HUD's orbit controller, tuned by
// data/raid_layout.json ("camera"), with the aim target the guns look at.
#include "scenes/common/layout_json.h"

namespace rr {

struct RaidHud;

void BuildRaidCamera(const layout::Json& root, RaidHud& hud);

}  // namespace rr
