#pragma once
// The surprise bonus popup of "CollectRots": a panel in the middle of the screen with a row of
// coin tiles, the countdown to its video, a button to watch at once and one to close it
// (data/raid_world.json, "surprise").
namespace rr {

class SurpriseRewardPopup;
struct RaidHud;

SurpriseRewardPopup* BuildSurprisePopup(const RaidHud& hud);

}  // namespace rr
