#pragma once
// The player's base: a coloured floor inside low walls open to the north, its trigger volume and
// the point characters walk to when they head home (data/raid_layout.json), then, once its owner
// exists, its slots, gate, lock timer and starting rots (data/rot_catalogue.json).
#include "scenes/common/layout_json.h"

namespace rr {

class HomeBaseZone;
class PlayerCharacterController;
class Transform;

HomeBaseZone* BuildPlayerBase(const layout::Json& root, Transform* env);
// Call before the navigation mesh is baked.
void FitPlayerBase(HomeBaseZone& zone, PlayerCharacterController& player);

}  // namespace rr
