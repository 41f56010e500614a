/*
 * Turns a list of [x, z] places into slots under a base and adds each slot's manager to the zone's
 * placementPoints in list order. The trigger and the manager share the slot's object; the pad,
 * stand point, purse and sparkles are its siblings, named after it, and the manager gets pointers
 * to the last three. Sizes and colours come from the catalogue data, with fallbacks given here.
 * Trigger, purse and sparkles all start switched off.
 */
#include "scenes/raid/base_slots.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"
#include "scenes/common/props.h"
#include "scenes/common/scene_widgets.h"
#include "scenes/raid/raid_data.h"

namespace rr {

namespace {

using layout::Json;

// A slot with its trigger; its stand point, purse text and sparkles stand beside it, so an
// item is always the slot's first child.
BaseSlotManager* BuildSlot(const std::string& name, Transform* base, const Vector3& local, float heading, Color glow) {
  const Json& cat = layout::RotCatalogueData();
  const Vector3 size = layout::Vec3(cat, "slotSize", {1.6f, 2, 1.6f});
  GameObject* g = GameObject::Create(name, base);
  g->transform()->SetLocalPosition(local);
  auto* trigger = g->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(size);
  // Lifted by half its height so the box stands on the ground: a height of 2 covers 0 to 2, not -1
  // to 1.
  trigger->SetCenter({0, size.y * 0.5f, 0});
  trigger->SetEnabled(false);
  auto* slot = g->AddComponent<BaseSlotManager>();

  // A lit pad: a glowing rim round a pale disc.
  props::Look(name + "Pad", base, PrimitiveType::Cylinder, local + Vector3(0, 0.025f, 0), {size.x, 0.015f, size.z},
              glow, Color(glow.r * 0.55f, glow.g * 0.55f, glow.b * 0.55f));
  // The disc is 82% as wide as the rim and sits a little higher, so the rim shows as a ring: on a
  // slot 1.6 wide the disc is about 1.31, leaving some 0.14 of glow on each side. The higher
  // centre also keeps the two top faces from coinciding.
  props::Look(name + "PadTop", base, PrimitiveType::Cylinder, local + Vector3(0, 0.04f, 0),
              {size.x * 0.82f, 0.015f, size.z * 0.82f}, Color::FromHex(0xE2DED2), Color(glow.r * 0.08f, glow.g * 0.08f, glow.b * 0.08f));
  GameObject* pos = GameObject::Create(name + "ObjPos", base);
  pos->transform()->SetLocalPosition(local + Vector3(0, 0.07f, 0));
  // The heading turns only the stand point; the slot and its trigger box stay aligned with the
  // base.
  pos->transform()->SetLocalEulerAngles({0, heading, 0});
  slot->ObjPos = pos->transform();

  // The purse floats over the slot while it earns: gold on a dark plate. The plate sits on the
  // text's own object, so showing and hiding the text takes the plate along.
  const Json& purseLook = layout::Member(cat, "purse");
  // The size is in canvas units and shrinks by the scale: 180 by 50 at 0.01 makes a plate 1.8 by
  // 0.5 in the world.
  const Vector2 purseSize = layout::Vec2(purseLook, "size", {180, 50});
  Canvas* purse = widgets::WorldCanvas(name + "EarningText", base,
                                       local + Vector3(0, layout::Number(purseLook, "height", 2.5f), 0), purseSize,
                                       layout::Number(purseLook, "scale", 0.01f));
  widgets::FaceCamera(purse, purseLook);
  Image* plate = widgets::WorldPlate("Cash", purse->transform(), {0, 0}, purseSize,
                                     layout::Colour(purseLook, "plateColor", Color(0.06f, 0.07f, 0.1f, 0.85f)));
  auto* cash = plate->gameObject()->AddComponent<Text>();
  cash->text = "Cash: 0";
  cash->fontSize = layout::Int(purseLook, "fontSize", 34, 1, layout::kMaxFontSize);
  cash->fontStyle = FontStyle::Bold;
  cash->color = layout::Colour(purseLook, "color", Color::FromHex(0xFFD75E));
  cash->raycastTarget = false;
  slot->earningText = cash;
  plate->gameObject()->SetActive(false);  // shown while the slot earns

  const Json& sparkleLook = layout::Member(cat, "sparkles");
  GameObject* sparkles = GameObject::Create(name + "Particles", base);
  sparkles->transform()->SetLocalPosition(local + Vector3(0, 0.1f, 0));
  sparkles->transform()->SetLocalEulerAngles({-90, 0, 0});
  auto* ps = sparkles->AddComponent<ParticleSystem>();
  ps->startLifetime = layout::Number(sparkleLook, "lifetime", 1.2f);
  ps->startSpeed = layout::Number(sparkleLook, "speed", 0.8f);
  ps->startSize = layout::Number(sparkleLook, "size", 0.08f);
  ps->rateOverTime = layout::Number(sparkleLook, "rate", 6);
  ps->shapeRadius = layout::Number(sparkleLook, "radius", 0.5f);
  ps->startColor = layout::Colour(sparkleLook, "color", Color::FromHex(0xFFD84A));
  sparkles->SetActive(false);
  // The slot keeps the whole object, not the particle system, so the sparkles are turned on and
  // off by activating it.
  slot->GetParticles = sparkles;
  return slot;
}

}  // namespace

// One bad entry costs only its own slot; the others are still built. The prefix goes into the slot
// names, so bases with different prefixes get slots that can be told apart by name.
void BuildSlots(HomeBaseZone& zone, const Json& points, const std::string& prefix, float heading, Color glow) {
  int i = 0;
  for (const Json& xz : points) {
    if (!xz.is_array() || xz.size() != 2) {
      layout::Report(xz, {}, "is not a slot's place [x, z]; left out");
      continue;
    }
    // A coordinate must lie within kMaxDistance either way; if either one yields no value, the
    // entry is skipped.
    const std::optional<float> x = layout::NumberValue(xz[0], -layout::kMaxDistance, layout::kMaxDistance);
    const std::optional<float> z = layout::NumberValue(xz[1], -layout::kMaxDistance, layout::kMaxDistance);
    if (!x || !z) continue;
    const Vector3 local(*x, 0, *z);
    // The number rises only for slots that are built, so names have no gaps: if the second of
    // three entries is bad, the result is Slot0 and Slot1, the latter from the third entry.
    // Repairing or removing an entry therefore renames the slots after it.
    zone.placementPoints.emplace_back(
        BuildSlot(prefix + "Slot" + std::to_string(i++), zone.transform(), local, heading, glow));
  }
}

}  // namespace rr
