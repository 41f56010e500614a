#pragma once
// The guard that owns an enemy base (data/raid_layout.json, "guards"; its look from the base's
// "guard" entry in data/rot_catalogue.json): a body on the "Enemy" layer with a kinematic rigid
// body and a navigation agent, an animated model with its own rig and the relay for the blow, a
// weapon, a carry point, and a patrol area in front of the base's opening.
#include <string>

#include "scenes/common/layout_json.h"

namespace rr {

class BaseGuardController;
class HomeBaseZone;
class Transform;

// Builds the guard standing at the base's target point; the base becomes its home when the base
// sets itself up. patrolParent holds the patrol area. Call before the navigation mesh is baked.
BaseGuardController* BuildRaidGuard(const std::string& name, HomeBaseZone& base, const layout::Json& look,
                                    Transform& patrolParent);

}  // namespace rr
