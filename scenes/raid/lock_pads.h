#pragma once
// The pads beside the player's base that close it behind its gates: one for free, one per
// watched video (data/raid_world.json, "lockPads").
namespace rr {

class HomeBaseZone;
class Transform;

void BuildLockPads(HomeBaseZone& playerBase, Transform& env);

}  // namespace rr
