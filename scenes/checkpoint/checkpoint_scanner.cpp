/*
 * Builds the scanner arch with its trigger zone, two lamps and result board, and hands the last
 * three to one ScannerZone. The arch is only scenery to the zone: they are placed from separate
 * layout entries.
 */
#include "scenes/checkpoint/checkpoint_scanner.h"

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "game/checkpoint/scanner_zone.h"
#include "scenes/checkpoint/checkpoint_yard.h"
#include "scenes/common/props.h"

namespace rr::checkpoint {

using layout::Json;

ScannerZone* BuildScanner(const Json& root, Transform* env) {
  const Json& s = layout::Member(root, "scanner");
  const Vector3 c = layout::Vec3(s, "center", {0, 0, -3});
  const float half = layout::Number(s, "width", 3.2f) * 0.5f;
  const float height = layout::Number(s, "height", 2.8f);
  const Color frame = layout::Colour(s, "color", Color::FromHex(0xD8DCE0));
  const int solid = LayerMask::NameToLayer("Default");
  // Pillars are centred on the edges of the width, 1.6 either side by default, and rise from the
  // ground; the center's y is not used.
  for (float side : {-1.0f, 1.0f})
    props::SolidBox(side < 0 ? "ScannerPillarWest" : "ScannerPillarEast", env, {c.x + side * half, height * 0.5f, c.z},
                    Quat::identity, {0.35f, height, 0.6f}, frame, solid);
  props::Look("ScannerBeam", env, PrimitiveType::Box, {c.x, height, c.z}, {half * 2 + 0.35f, 0.35f, 0.6f}, frame);

  // The volume has its own world position, so moving the arch in the layout means moving this too.
  // The default center at 1.2 with height 2.4 starts at the ground.
  const Json& volume = layout::Member(s, "volume");
  GameObject* zoneObject = GameObject::Create("ScannerZone", env);
  zoneObject->layer = LayerMask::NameToLayer("Ignore Raycast");
  zoneObject->transform()->SetPosition(layout::Vec3(volume, "center", {0, 1.2f, -3}));
  auto* trigger = zoneObject->AddComponent<BoxCollider>();
  trigger->SetSize(layout::Vec3(volume, "size", {3, 2.4f, 1.2f}));
  trigger->SetIsTrigger(true);
  // Shares an object with the trigger collider so that it receives the trigger's events.
  auto* scanner = zoneObject->AddComponent<ScannerZone>();
  scanner->flashInterval = layout::Number(s, "flashInterval", 0.5f);

  auto lamp = [&](const char* name, float dx, Color color) {
    // Raised by 0.45 so the lamp rests on the beam: at height 2.8 both its bottom and the beam's
    // top are at 2.975.
    GameObject* g = props::Look(name, env, PrimitiveType::Sphere, {c.x + dx, height + 0.45f, c.z}, Vector3(0.55f), color, color);
    g->SetActive(false);  // off until the first verdict
    return g;
  };
  scanner->redLight = lamp("RedLight", -0.5f, layout::Colour(s, "red", Color::FromHex(0xFF2A2A)));
  scanner->greenLight = lamp("GreenLight", 0.5f, layout::Colour(s, "green", Color::FromHex(0x2AFF5A)));

  scanner->resultText = Sign("ScannerBoard", env, {c.x, height + 1.3f, c.z}, "", 3.4f);
  return scanner;
}

}  // namespace rr::checkpoint
