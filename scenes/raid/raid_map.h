#pragma once
// The raid map of data/raid_layout.json: the ground, the outer and inner walls, the lookout
// platform and the ramps up to it, solid and at human scale (metres).
#include "engine/math/bounds.h"
#include "scenes/common/layout_json.h"

namespace rr {

class Transform;

void BuildRaidMap(const layout::Json& root, Transform* env);
// The solid ground everything stands on ("ground": centre and size).
Bounds GroundBox(const layout::Json& root);

}  // namespace rr
