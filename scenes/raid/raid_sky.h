#pragma once
// The raid's sky and sun: one skybox preset per theme and weather of data/raid_layout.json
// ("skyboxes"), which the game manager applies, and the directional light.
#include "game/raid/hud/skybox_preset.h"
#include "scenes/common/layout_json.h"

namespace rr {

SkyboxPreset SkyPreset(const layout::Json& preset);
void BuildSun();

}  // namespace rr
