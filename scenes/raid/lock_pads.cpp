/*
 * Turns each "lockPads" entry of the raid world data into a pad that can lock the player's base.
 * BuildPadLook makes the object, its trigger box and its sign, and a ZoneLockTrigger on that same
 * root receives the zone, the lock type, the duration and the sparkles.
 */
#include "scenes/raid/lock_pads.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/bases/zone_lock_trigger.h"
#include "scenes/raid/pad_look.h"
#include "scenes/raid/raid_data.h"

namespace rr {

void BuildLockPads(HomeBaseZone& playerBase, Transform& env) {
  const layout::Json& world = layout::RaidWorld();
  const Vector3 size = layout::Vec3(world, "padSize", {2.4f, 2, 2.4f});
  for (const layout::Json& entry : layout::Member(world, "lockPads")) {
    // The match is exact: any text other than "Reward", in another case too, gives a free pad.
    const bool reward = layout::String(entry, "type", "Free") == "Reward";
    PadLook pad = BuildPadLook(layout::String(entry, "name", "LockPad"), &env, layout::Vec3(entry, "position", Vec3::zero),
                               size, layout::Colour(entry, "color", Color::FromHex(0x3FA3FF)),
                               layout::String(entry, "label", "LOCK BASE"), layout::String(entry, "detail", ""));
    // Read by someone walking home: the sign faces north, the way to the enemy bases.
    pad.sign->transform()->SetRotation(Euler(0, 180, 0));
    auto* lock = pad.root->AddComponent<ZoneLockTrigger>();
    lock->triggerType = reward ? ZoneLockTrigger::TriggerType::Reward : ZoneLockTrigger::TriggerType::Free;
    lock->baseZone = &playerBase;
    // The component's own value is the fallback, so an entry can leave the duration out.
    lock->LockDuration = layout::Number(entry, "lockDuration", lock->LockDuration);
    lock->Particles = pad.sparkles->gameObject();
  }
}

}  // namespace rr
