#pragma once
// The flying saucer of "CollectRots" and the parade of rots it drops: the saucer flies in from
// beyond the map to hover over open ground east of the middle, its beam comes on, and rots walk
// one after another along the beam's path, free for the taking (data/raid_world.json, "saucer"
// and "parade"). Before the navigation mesh is baked.
namespace rr {

class Transform;
class UFOController;

UFOController* BuildSaucerParade(Transform& env);

}  // namespace rr
