#pragma once
// The pet of "CollectRots": a small creature that waits, asleep, on its unlock pad until the
// pad frees it (data/raid_world.json, "pet").
namespace rr {

class PetCompanionController;
class Transform;

// Built dormant under pad: the controller, its agent and its collider off.
PetCompanionController* BuildRaidPet(Transform& pad);

}  // namespace rr
