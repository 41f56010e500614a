/*
 * Puts the player's base together in two stages. BuildPlayerBase makes the zone object with its
 * trigger volume and shell. FitPlayerBase runs once the player exists, since it stores the player
 * as owner, and then adds slots, gate, timer, starting rots and the memory of saved rots. The
 * first stage takes its measurements from the layout passed in and the second reads the raid
 * layout itself, so both must see the same "playerBase" section.
 */
#include "scenes/raid/player_base.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "game/raid/bases/player_base_memory.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/player/player_character_controller.h"
#include "scenes/raid/base_shell.h"
#include "scenes/raid/base_slots.h"
#include "scenes/raid/base_timer.h"
#include "scenes/raid/laser_gate.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/rot_prefab.h"

namespace rr {

using layout::Json;

HomeBaseZone* BuildPlayerBase(const Json& root, Transform* env) {
  const Json& base = layout::Member(root, "playerBase");
  Vector3 center = layout::Vec3(base, "center", {0, 0, -22});
  Vector3 size = layout::Vec3(base, "size", {12, 3, 10});
  float wallHeight = layout::Number(base, "wallHeight", 1.2f);
  float opening = layout::Number(base, "openingWidth", 4);
  Color wallColor = layout::Colour(base, "wallColor", Color::FromHex(0x2F4F73));

  GameObject* zoneObject = GameObject::Create("PlayerBase", env);
  zoneObject->transform()->SetPosition(center);
  auto* volume = zoneObject->AddComponent<BoxCollider>();
  // The zone's origin is on the floor, so the box is raised by half its height to stand on it.
  volume->SetCenter({0, size.y * 0.5f, 0});
  volume->SetSize(size);
  volume->SetIsTrigger(true);
  auto* zone = zoneObject->AddComponent<HomeBaseZone>();

  // The shell builder returns the point that characters head for, and the zone keeps it.
  zone->BaseTargetPos = BuildBaseShell(zoneObject->transform(),
                                       {.center = center,
                                        .size = size,
                                        .wallHeight = wallHeight,
                                        .openingWidth = opening,
                                        .opensNorth = true,
                                        .wallColor = wallColor,
                                        .floorColor = layout::Colour(base, "floorColor", Color::FromHex(0x3E6C9C)),
                                        .bannerColor = layout::Colour(base, "bannerColor", Color::FromHex(0x3A8FE8))});
  return zone;
}

void FitPlayerBase(HomeBaseZone& zone, PlayerCharacterController& player) {
  const Json& mine = layout::Member(layout::RotCatalogueData(), "playerBase");
  const Json& base = layout::Member(layout::RaidLayout(), "playerBase");
  // These three keys and their fallbacks repeat those in BuildPlayerBase. Change them together, or
  // the gate and the timer no longer line up with the opening in the walls.
  const Vector3 size = layout::Vec3(base, "size", {12, 3, 10});
  const float wallHeight = layout::Number(base, "wallHeight", 1.2f);
  const float opening = layout::Number(base, "openingWidth", 4);

  zone.ownerBehaviour = &player;
  BuildSlots(zone, layout::Member(mine, "slotRows"), "Player", 0,
             layout::Colour(base, "bannerColor", Color::FromHex(0x3A8FE8)));
  // The opening faces north (+z).
  zone.LaserGates.emplace_back(
      BuildLaserGate("PlayerGate", zone.transform(), {0, wallHeight * 0.5f, size.z * 0.5f}, opening, wallHeight));
  // The fallback is worked out from the opening: with a width of 4 and a depth of 10 it gives
  // (2.9, 1.9, 5.7), which is 0.9 m to the side of the opening and 0.7 m in front of the wall
  // line.
  BuildBaseTimer(zone, "PlayerBase", layout::Vec3(mine, "timerOffset", {opening * 0.5f + 0.9f, 1.9f, size.z * 0.5f + 0.7f}));
  StockBase(zone, layout::Member(mine, "prePlaced"), "PlayerBase");

  // What the player brought home comes back next run.
  auto* memory = zone.gameObject()->AddComponent<PlayerBaseMemory>();
  memory->zone = &zone;
  // Every kind in the catalogue is listed, so any of them can be matched to its id.
  for (const RotKind& kind : RotCatalogue()) memory->kinds.push_back({kind.id, kind.data});
  // Captures nothing and looks the kind up by id at each call, so it doesn't depend on this
  // function's locals. An id that the catalogue doesn't hold yields null, which the caller must
  // expect. A rebuilt rot starts at its parent's position and is free, not for sale.
  memory->makeRot = [](const PlayerBaseMemory::Kind& kind, Transform* parent) -> PickableObject* {
    const RotKind* rot = FindRot(kind.id);
    return rot ? BuildRot(*rot, "SavedRot_" + kind.id, parent, parent->position(), ItemAcquisitionType::Free) : nullptr;
  };
}

}  // namespace rr
