#pragma once
// The player's gun (data/raid_layout.json, "player" → "gun"): a small model in the right hand,
// its muzzle, and the shot it fires: a glowing slug on a rigid body trailing sparks, which bursts
// where it lands. Built hidden; the gun unlock pad shows it and puts it in the character's hands.
#include "scenes/common/layout_json.h"

namespace rr {

class GunController;
class Transform;

GunController* BuildPlayerGun(Transform& body, const layout::Json& tuning);

}  // namespace rr
