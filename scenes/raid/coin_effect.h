#pragma once
// The raid's coin fly effect on the HUD: coins burst from the middle of the screen and fly into
// the coin counter. Where they land follows the counter's place in the HUD, moved by the
// "coinFly" offset of data/raid_layout.json.
namespace rr {

struct RaidHud;

void BuildCoinEffect(const RaidHud& hud);

}  // namespace rr
