/*
 * Turns one catalogue entry into a complete enemy base. Place, size and colours come from the
 * entry, while wall height, opening width and slot points are shared by the enemy bases. The
 * HomeBaseZone ties the parts together: the shell yields the spot where the guard stands, the
 * guard becomes the zone's owner, and the slots, gate and timer are built onto the zone. Stocking
 * comes last, once the slots are there.
 */
#include "scenes/raid/enemy_base.h"

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/box_collider.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "game/raid/items/pickable_object.h"
#include "scenes/raid/base_shell.h"
#include "scenes/raid/base_slots.h"
#include "scenes/raid/base_timer.h"
#include "game/raid/guards/base_guard_controller.h"
#include "scenes/raid/raid_guard.h"
#include "scenes/raid/laser_gate.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/rot_prefab.h"

namespace rr {

using layout::Json;

HomeBaseZone* BuildEnemyBase(const Json& entry, Transform& env) {
  const Json& cat = layout::RotCatalogueData();
  // Also the prefix for the guard, slots, gate and timer, so distinct entry names keep those
  // objects apart.
  const std::string name = layout::String(entry, "name", "EnemyBase");
  const Vector3 center = layout::Vec3(entry, "center", {0, 0, 20});
  const Vector3 size = layout::Vec3(entry, "size", {12, 3, 8});
  const float wallHeight = layout::Number(cat, "baseWallHeight", 1.2f);
  const float opening = layout::Number(cat, "baseOpeningWidth", 4);
  const Color wallColor = layout::Colour(entry, "wallColor", Color::FromHex(0x5E2626));
  // Doubles as the fallback for a missing bannerColor: plain for the banner, blended 30% towards
  // white for the pads' glow.
  const Color floorColor = layout::Colour(entry, "floorColor", Color::FromHex(0x8C3A3A));

  GameObject* g = GameObject::Create(name, &env);
  g->transform()->SetPosition(center);
  auto* volume = g->AddComponent<BoxCollider>();
  volume->SetIsTrigger(true);
  volume->SetSize(size);
  // Raised by half its height so the volume stands on the base's floor: a height of 3 puts the
  // centre at 1.5 and covers 0 to 3.
  volume->SetCenter({0, size.y * 0.5f, 0});
  auto* zone = g->AddComponent<HomeBaseZone>();
  Transform* z = g->transform();

  // Open to the south, towards the middle of the map.
  zone->BaseTargetPos = BuildBaseShell(z, {.center = center,
                                           .size = size,
                                           .wallHeight = wallHeight,
                                           .openingWidth = opening,
                                           .opensNorth = false,
                                           .wallColor = wallColor,
                                           .floorColor = floorColor,
                                           .bannerColor = layout::Colour(entry, "bannerColor", floorColor)});
  // Half the depth; the opening lies at local z = -hz, which is -4 for a depth of 8.
  const float hz = size.z * 0.5f;

  Transform* spot = zone->BaseTargetPos.get();
  BaseGuardController* guard =
      BuildRaidGuard(name + "Guard", spot->position(), spot->rotation(), layout::Member(entry, "guard"));
  guard->patrolArea = BuildGuardPatrolArea(name + "Guard", *zone, env);
  zone->ownerBehaviour = guard;

  // Its rots look out of the opening, to the south; its pads glow in its colours.
  BuildSlots(*zone, layout::Member(cat, "enemySlots"), name, 180,
             layout::Colour(entry, "bannerColor", Color::Lerp(floorColor, Color::white(), 0.3f)));
  // Centred at half the wall height, so the gate reaches from the floor to the top of the wall.
  zone->LaserGates.emplace_back(BuildLaserGate(name + "Gate", z, {0, wallHeight * 0.5f, -hz}, opening, wallHeight));
  // The countdown stands beside the opening, just outside it.
  const Json& timer = layout::Member(cat, "timer");
  // With an opening of 4, a depth of 8 and the default offsets, the sign stands at (2.9, 1.9,
  // -4.7).
  BuildBaseTimer(*zone, name,
                 {opening * 0.5f + layout::Number(timer, "beside", 0.9f), layout::Number(timer, "height", 1.9f),
                  -hz - layout::Number(timer, "outside", 0.7f)});
  StockBase(*zone, layout::Member(entry, "prePlaced"), name);
  return zone;
}

}  // namespace rr
