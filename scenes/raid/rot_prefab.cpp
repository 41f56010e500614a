#include "scenes/raid/rot_prefab.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/outline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/items/store_item_ui.h"
#include "scenes/common/props.h"
#include "scenes/common/scene_widgets.h"
#include "scenes/raid/raid_data.h"

namespace rr {

namespace {

using layout::Json;

PrimitiveType ShapeNamed(const std::string& name) {
  for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                          PrimitiveType::Cone})
    if (name == ToString(t)) return t;
  return PrimitiveType::Sphere;
}

}  // namespace

AnimatorControllerPtr ItemAnimatorController() {
  static const AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>("Rot");
    c->AddBool("IsMove");
    return c;
  }();
  return controller;
}

const std::vector<RotKind>& RotCatalogue() {
  static const std::vector<RotKind> rots = [] {
    std::vector<RotKind> out;
    for (const Json& e : layout::Member(layout::RotCatalogueData(), "rots")) {
      RotKind k;
      k.id = layout::String(e, "id", "");
      if (k.id.empty()) continue;
      auto data = std::make_shared<LootableItemData>();
      data->itemName = layout::String(e, "itemName", "Rot");
      data->basePrice = static_cast<std::int32_t>(layout::Number(e, "basePrice", 0));
      data->earningPerSecond = static_cast<std::int32_t>(layout::Number(e, "earningPerSecond", 5));
      k.data = data;
      k.shape = ShapeNamed(layout::String(e, "shape", "Sphere"));
      k.color = layout::Colour(e, "color", Color::white());
      k.size = layout::Vec3(e, "size", Vector3(0.5f));
      out.push_back(std::move(k));
    }
    return out;
  }();
  return rots;
}

const RotKind* FindRot(const std::string& id) {
  for (const RotKind& r : RotCatalogue())
    if (r.id == id) return &r;
  if (!id.empty()) Debug::LogWarning("No rot \"" + id + "\" in data/rot_catalogue.json.");
  return nullptr;
}

PickableObject* BuildRot(const RotKind& kind, const std::string& name, Transform* parent, const Vector3& position,
                         ItemAcquisitionType type) {
  const Json& label = layout::Member(layout::RotCatalogueData(), "label");
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetPosition(position);

  // Capsules and cylinders are two units tall at scale 1, the other shapes one.
  const bool tall = kind.shape == PrimitiveType::Capsule || kind.shape == PrimitiveType::Cylinder;
  const Vector3 scale(kind.size.x, tall ? kind.size.y * 0.5f : kind.size.y, kind.size.z);
  props::Look("Body", g->transform(), kind.shape, {0, kind.size.y * 0.5f, 0}, scale, kind.color);

  auto* capsule = g->AddComponent<CapsuleCollider>();
  const float radius = std::max(kind.size.x, kind.size.z) * 0.5f;
  capsule->SetRadius(radius);
  capsule->SetHeight(std::max(kind.size.y, radius * 2));
  capsule->SetCenter({0, kind.size.y * 0.5f, 0});
  capsule->SetIsTrigger(true);  // found by the steal search, walked through by everyone

  g->AddComponent<Outline>()->outlineColor = Color::FromHex(0xFFE14D);
  g->AddComponent<Animator>()->SetRuntimeAnimatorController(ItemAnimatorController());

  auto* item = g->AddComponent<PickableObject>();
  item->data = kind.data;
  item->itemType = type;

  // The label floats over the body on a dark plate: the name on its coloured strip, then the
  // price by a coin and the earnings.
  const Vector2 size = layout::Vec2(label, "size", {260, 120});
  const float nameY = layout::Number(label, "nameY", 30), valuesY = layout::Number(label, "valuesY", -27);
  const int nameSize = static_cast<int>(layout::Number(label, "nameFontSize", 36));
  const int valueSize = static_cast<int>(layout::Number(label, "valueFontSize", 30));
  Canvas* canvas = widgets::WorldCanvas("Label", g->transform(), {0, kind.size.y + layout::Number(label, "height", 0.3f), 0},
                                        size, layout::Number(label, "scale", 0.01f));
  widgets::FaceCamera(canvas, label);
  auto* ui = canvas->gameObject()->AddComponent<StoreItemUI>();
  Transform* c = canvas->transform();
  widgets::WorldPlate("Plate", c, {0, 0}, size, layout::Colour(label, "plateColor", Color(0.06f, 0.07f, 0.1f, 0.85f)));
  ui->nameStrip = widgets::WorldPlate("NameStrip", c, {0, nameY}, {size.x - 12, 50}, StoreItemUI::StripPalette()[0]);
  ui->NameText = widgets::WorldText("NameText", c, {0, nameY}, {size.x - 16, 50}, nameSize, "");
  // The price starts after the coin, the earnings end at the right edge.
  const float half = size.x * 0.5f, priceLeft = -half + 48, split = 14;
  Image* coin = widgets::WorldPlate("CoinMark", c, {-half + 28, valuesY}, {30, 30}, Color::FromHex(0xF2C230));
  coin->sprite = "circle";
  ui->priceText = widgets::WorldText("priceText", c, {(priceLeft + split) * 0.5f, valuesY}, {split - priceLeft, 44},
                                     valueSize, "");
  ui->priceText->alignment = TextAnchor::MiddleLeft;
  ui->priceText->color = Color::FromHex(0xFFD75E);
  ui->earningText = widgets::WorldText("earningText", c, {(split + half - 12) * 0.5f, valuesY}, {half - 12 - split, 44},
                                       valueSize, "");
  ui->earningText->alignment = TextAnchor::MiddleRight;
  ui->earningText->color = Color::FromHex(0x9BF08A);
  item->dataItems = ui;
  return item;
}

void StockBase(HomeBaseZone& zone, const Json& ids, const std::string& prefix) {
  int n = 0;
  for (const Json& id : ids) {
    const std::string rot = id.is_string() ? id.get<std::string>() : "";
    const RotKind* kind = FindRot(rot);
    PickableObject* item = kind ? BuildRot(*kind, prefix + "Rot" + std::to_string(n), zone.transform(),
                                           zone.transform()->position(), ItemAcquisitionType::Reward)
                                : nullptr;
    zone.prePlacedObjects.emplace_back(item);
    ++n;
  }
}

}  // namespace rr
