#pragma once
// An enemy base of data/rot_catalogue.json ("enemyBases"): its trigger volume and shell, open to
// the south towards the middle of the map, the guard that owns it, its slots, gate and
// lock timer, and the rots it starts with.
#include "scenes/common/layout_json.h"

namespace rr {

class HomeBaseZone;
class Transform;

// Call before the navigation mesh is baked.
HomeBaseZone* BuildEnemyBase(const layout::Json& entry, Transform& env);

}  // namespace rr
