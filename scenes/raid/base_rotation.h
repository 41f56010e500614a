#pragma once
// The base rotation of "CollectRots": the cycle manager over the enemy bases, which names the
// player's base, and the HUD line that says which base has just opened. Settings and the
// bases' display names come from data/raid_world.json ("rotation").
#include <vector>

namespace rr {

class BaseCycleManager;
class HomeBaseZone;
struct RaidHud;

BaseCycleManager* BuildBaseRotation(HomeBaseZone& playerBase, const std::vector<HomeBaseZone*>& enemyBases,
                                    const RaidHud& hud);

}  // namespace rr
