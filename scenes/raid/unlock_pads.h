#pragma once
// The unlock pads of "CollectRots" (data/raid_world.json, "unlockPads"): a second character
// waiting on its pad, a hammer, the character's gun and the pet, each for rewarded videos. Every
// character gets the hammer in its weapon list, put away until the tool pad hands it out.
#include <vector>

#include "engine/core/object.h"

namespace rr {

class GameObject;
class Transform;

// characters: the scene's characters in the game manager's order (a Player pad with id k offers
// character k, the one character selection calls k).
void BuildUnlockPads(Transform& env, const std::vector<Ref<GameObject>>& characters);

}  // namespace rr
