#pragma once
// The guard that owns an enemy base (data/raid_layout.json, "guards"; its look from the base's
// "guard" entry in data/rot_catalogue.json): a capsule body on the "Enemy" layer and a navigation
// agent, an animated model with its own rig and the relay for the blow, a
// weapon, a carry point, and a patrol area in front of the base's opening.
#include <string>

#include "engine/math/quaternion.h"
#include "scenes/common/layout_json.h"

namespace rr {

class BaseGuardController;
class Collider;
class HomeBaseZone;
class Transform;

// A guard standing at position, without a patrol area yet; a base that names it as its owner
// becomes its home when the base sets itself up.
BaseGuardController* BuildRaidGuard(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                    const layout::Json& look);
// The patrol area of base's guard, under parent: the base and the ground in front of its opening.
Collider* BuildGuardPatrolArea(const std::string& name, const HomeBaseZone& base, Transform& parent);

}  // namespace rr
