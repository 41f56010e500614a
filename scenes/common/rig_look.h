#pragma once
// A character's look from a "rig" entry of the tuning files: build, colours and headwear. The raid's
// characters and guards and the menu's character stands all read the same keys.
#include "scenes/common/layout_json.h"

namespace rr {

class CharacterRig;
class GameObject;

// Adds the posed rig to body (next to its animator); missing keys keep the rig's defaults.
CharacterRig* BuildRigLook(GameObject& body, const layout::Json& look, float height);

}  // namespace rr
