/*
 * Builds the place where goods are handed over and returns its zone with the spot where a worker
 * stands. Walls and counter are solid on the Default layer, while the hand-over volume and the
 * shelf areas are triggers on Ignore Raycast. BuildStore connects the zone to the keeper's hands,
 * his animator and the first two shelves.
 */
#include "scenes/checkpoint/checkpoint_store.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/box_collider.h"
#include "engine/render/character_rig.h"
#include "game/checkpoint/store_zone.h"
#include "scenes/checkpoint/checkpoint_data.h"
#include "scenes/checkpoint/checkpoint_yard.h"
#include "scenes/checkpoint/walker_animator_controller.h"
#include "scenes/common/props.h"
#include "scenes/common/rig_look.h"

namespace rr::checkpoint {

using layout::Json;

namespace {

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// The east side stays open towards the counter. With the fallback figures the back wall is at x =
// -11.2 and the side walls, 4 m long and centred on -9.2, end at -7.2, 1.2 m short of the kiosk's
// east edge.
void Kiosk(const Json& k, Transform* env) {
  const Vector3 c = layout::Vec3(k, "center", {-8.6f, 0, -11});
  const Vector3 s = layout::Vec3(k, "size", {5.2f, 3.2f, 6});
  const Color wall = layout::Colour(k, "color", Color::FromHex(0xC2B59B));
  const float x0 = c.x - s.x * 0.5f;
  props::SolidBox("KioskBack", env, {x0, s.y * 0.5f, c.z}, Quat::identity, {0.25f, s.y, s.z}, wall, Layer("Default"));
  for (float side : {-1.0f, 1.0f})
    props::SolidBox(side < 0 ? "KioskSouth" : "KioskNorth", env, {c.x - 0.6f, s.y * 0.5f, c.z + side * s.z * 0.5f},
                    Quat::identity, {s.x - 1.2f, s.y, 0.25f}, wall, Layer("Default"));
  props::Look("KioskAwning", env, PrimitiveType::Box, {c.x, s.y + 0.1f, c.z}, {s.x + 0.6f, 0.2f, s.z + 0.4f},
              layout::Colour(k, "roof", Color::FromHex(0x9A3B3B)));
  Sign("StoreSign", env, {c.x + 1.0f, s.y + 0.6f, c.z - s.z * 0.5f - 0.3f}, layout::String(k, "label", ""), 3);
}

// The layout's center and size describe the placement area above the board, not the furniture;
// board and legs are derived from its underside.
BoxCollider* Shelf(const Json& s, Transform* parent) {
  const std::string name = layout::String(s, "name", "ShelfArea");
  const Vector3 c = layout::Vec3(s, "center", Vec3::zero);
  const Vector3 size = layout::Vec3(s, "size", {0.8f, 0.3f, 1.8f});
  const Color wood = Color::FromHex(0x8A6A3E);
  // An area centred at y = 1.0 and 0.3 high puts the board's top at 0.85. The board is 0.08 thick,
  // so the legs are 0.77 tall and reach down to y = 0. The area must therefore lie high enough to
  // keep boardTop above 0.08.
  const float boardTop = c.y - size.y * 0.5f;
  props::Look(name + "Board", parent, PrimitiveType::Box, {c.x, boardTop - 0.04f, c.z}, {size.x + 0.1f, 0.08f, size.z + 0.1f},
              wood);
  for (float dz : {-0.5f, 0.5f})
    props::Look(name + "Leg", parent, PrimitiveType::Box, {c.x, (boardTop - 0.08f) * 0.5f, c.z + dz * size.z},
                {size.x, boardTop - 0.08f, 0.08f}, wood);
  GameObject* area = GameObject::Create(name, parent);
  area->layer = Layer("Ignore Raycast");
  area->transform()->SetPosition(c);
  auto* box = area->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return box;
}

}  // namespace

Store BuildStore(const Json& root, Transform* env) {
  const Json& s = layout::Member(root, "store");
  Kiosk(layout::Member(s, "kiosk"), env);
  const Json& counter = layout::Member(s, "counter");
  props::SolidBox("Counter", env, layout::Vec3(counter, "center", {-7, 0.55f, -11}), Quat::identity,
                  layout::Vec3(counter, "size", {0.9f, 1.1f, 4.2f}), layout::Colour(counter, "color", Color::FromHex(0x7A5A3A)),
                  Layer("Default"));

  const Json& volume = layout::Member(s, "volume");
  GameObject* storeObject = GameObject::Create("StoreZone", env);
  storeObject->layer = Layer("Ignore Raycast");
  // With the fallbacks the volume covers x from -6.9 to -4.3 and z from -12.7 to -9.3, so the
  // worker's spot at (-5.6, 0, -11) is in its middle.
  storeObject->transform()->SetPosition(layout::Vec3(volume, "center", {-5.6f, 1, -11}));
  auto* trigger = storeObject->AddComponent<BoxCollider>();
  trigger->SetSize(layout::Vec3(volume, "size", {2.6f, 2, 3.4f}));
  trigger->SetIsTrigger(true);
  auto* zone = storeObject->AddComponent<StoreZone>();

  const Json& keeper = layout::Member(s, "keeper");
  GameObject* k = GameObject::Create("StoreKeeper", env);
  // Keeper and worker face each other across the counter at x = -7, with headings of 90 and -90.
  // The pose must be set before the Hands marker is made, as TransformPoint works from it: the
  // fallbacks put the hands near (-8.05, 1.1, -11).
  k->transform()->SetPositionAndRotation(PositionOf(keeper, {-8.4f, 0, -11}), HeadingOf(keeper, 90));
  auto* animator = k->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(WalkerAnimatorController());
  BuildRigLook(*k, layout::Member(keeper, "rig"), 1.8f);
  // The goods glide to the keeper's hands, not his feet.
  zone->StoreKeeper = Marker("Hands", k->transform(), k->transform()->TransformPoint({0, 1.1f, 0.35f}), Quat::identity);
  zone->ShopAnimator = animator;

  std::vector<BoxCollider*> shelves;
  for (const Json& shelf : layout::Member(s, "shelves")) shelves.push_back(Shelf(shelf, env));
  // Order in the layout decides which shelf is which; a third shelf would be built but not given
  // to the zone.
  if (shelves.size() > 0) zone->ShelfArea1 = shelves[0];
  if (shelves.size() > 1) zone->ShelfArea2 = shelves[1];

  const Json& spot = layout::Member(s, "spot");
  return {zone, Marker("StoreSpot", env, PositionOf(spot, {-5.6f, 0, -11}), HeadingOf(spot, -90))};
}

}  // namespace rr::checkpoint
