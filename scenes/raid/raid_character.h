#pragma once
// A raid character of data/raid_layout.json ("players", tuned by "player"): the capsule
// controller, the shared animator and its posed rig, the aim rig, the bat in hand and the gun
// (hidden until its unlock pad grants it), the carry point, the enemy detector, the path line
// home and the PlayerCharacterController wired to all of them.
#include "engine/math/bounds.h"
#include "scenes/common/layout_json.h"

namespace rr {

class HomeBaseZone;
class PlayerCharacterController;
class Transform;

PlayerCharacterController* BuildRaidCharacter(const layout::Json& entry, const layout::Json& tuning, const Bounds& ground,
                                              Transform* parent,
                                              HomeBaseZone* base);

}  // namespace rr
