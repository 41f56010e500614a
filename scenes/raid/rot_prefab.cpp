#include "scenes/raid/rot_prefab.h"

#include <algorithm>
#include <cmath>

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
#include "game/raid/items/rot_motion.h"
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

Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

// How far the body's front is from its axis at height y (0..1 of its height), as a part of its
// half depth: a sphere narrows at top and bottom, a cone towards its tip.
float FrontAt(PrimitiveType shape, float y) {
  if (shape == PrimitiveType::Sphere) return std::sqrt(std::max(0.0f, 1 - (2 * y - 1) * (2 * y - 1)));
  if (shape == PrimitiveType::Cone) return 1 - y;
  return 1;
}

// The body and its face on a "Model" that bobs, and the feet beside it that step; the rot
// looks along +z.
void BuildRotModel(const RotKind& kind, GameObject& root) {
  const Vector3 s = kind.size;
  GameObject* model = GameObject::Create("Model", root.transform());
  Transform* m = model->transform();
  // Capsules and cylinders are two units tall at scale 1, the other shapes one.
  const bool tall = kind.shape == PrimitiveType::Capsule || kind.shape == PrimitiveType::Cylinder;
  const float lift = 0.06f;  // the feet hold the body off the ground
  props::Look("Body", m, kind.shape, {0, lift + s.y * 0.5f, 0}, {s.x, tall ? s.y * 0.5f : s.y, s.z}, kind.color,
              Shade(kind.color, kind.glow * 0.6f));

  // Eyes: white with a dark pupil, looking out of the front at three fifths of the height.
  const float eyeY = 0.6f, eye = std::max(0.07f, std::min(s.x, s.y) * 0.24f);
  const float front = s.z * 0.5f * FrontAt(kind.shape, eyeY) - eye * 0.25f;
  const float spread = kind.eyes == 1 ? 0 : s.x * (kind.eyes == 3 ? 0.26f : 0.19f);
  for (int i = 0; i < kind.eyes; ++i) {
    const float x = kind.eyes == 1 ? 0 : -spread + 2 * spread * static_cast<float>(i) / static_cast<float>(kind.eyes - 1);
    const float y = lift + s.y * eyeY + (kind.eyes == 3 && i == 1 ? eye * 0.6f : 0);
    GameObject* white = props::Look("Eye" + std::to_string(i), m, PrimitiveType::Sphere, {x, y, front}, Vector3(eye),
                                    Color::FromHex(0xF4F1E6));
    // A flat dark square pupil: reads as well as a ball at this size, for a fraction of the shape.
    props::Look("Pupil", white->transform(), PrimitiveType::Box, {0, 0, 0.42f}, {0.42f, 0.42f, 0.2f}, Color::FromHex(0x15161A));
  }
  // A mouth, or two fangs, below the eyes.
  const float mouthY = 0.36f;
  const float mouthZ = s.z * 0.5f * FrontAt(kind.shape, mouthY) - 0.01f;
  if (kind.fangs) {
    for (float x : {-s.x * 0.09f, s.x * 0.09f})  // cones turned tip down
      props::Look("Fang", m, PrimitiveType::Cone, {x, lift + s.y * mouthY - 0.02f, mouthZ}, {0.05f, 0.08f, 0.05f},
                  Color::FromHex(0xF8F6EE))
          ->transform()
          ->SetLocalEulerAngles({180, 0, 0});
  } else {
    props::Look("Mouth", m, PrimitiveType::Box, {0, lift + s.y * mouthY, mouthZ}, {s.x * 0.3f, 0.035f, 0.04f},
                Color::FromHex(0x2A1418));
  }
  // A cap on top, in its own colour.
  if (kind.cap) {
    const bool capTall = *kind.cap == PrimitiveType::Capsule || *kind.cap == PrimitiveType::Cylinder;
    const float w = s.x * (*kind.cap == PrimitiveType::Cone ? 0.7f : 0.85f), h = s.y * 0.35f;
    const float top = lift + s.y * (kind.shape == PrimitiveType::Cone ? 0.8f : 0.96f);
    props::Look("Cap", m, *kind.cap, {0, top + h * 0.5f, 0}, {w, capTall ? h * 0.5f : h, w}, kind.capColor,
                Shade(kind.capColor, kind.glow * 0.4f));
  }

  // Feet, darker than the body, under its front half.
  const float foot = std::max(0.1f, s.x * 0.26f);
  auto* motion = root.AddComponent<RotMotion>();
  motion->body = m;
  for (int side = 0; side < 2; ++side) {
    GameObject* f = props::Look(side ? "RightFoot" : "LeftFoot", root.transform(), PrimitiveType::Box,
                                {(side ? 1.0f : -1.0f) * s.x * 0.22f, foot * 0.25f, s.z * 0.12f},
                                {foot, foot * 0.5f, foot * 1.3f}, Shade(kind.color, 0.6f));
    (side ? motion->rightFoot : motion->leftFoot) = f->transform();
  }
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
  static std::vector<RotKind> rots;
  static std::uint64_t readFrom = 0;
  if (readFrom == layout::ContentGeneration()) return rots;
  readFrom = layout::ContentGeneration();
  rots = [] {
    std::vector<RotKind> out;
    for (const Json& e : layout::Member(layout::RotCatalogueData(), "rots")) {
      RotKind k;
      k.id = layout::String(e, "id", "");
      if (k.id.empty()) continue;
      auto data = std::make_shared<LootableItemData>();
      data->itemName = layout::String(e, "itemName", "Rot");
      data->basePrice = layout::Int(e, "basePrice", 0, 0, layout::kMaxCoins);
      data->earningPerSecond = layout::Int(e, "earningPerSecond", 5, 0, layout::kMaxCoins);
      k.data = data;
      k.shape = ShapeNamed(layout::String(e, "shape", "Sphere"));
      k.color = layout::Colour(e, "color", Color::white());
      k.size = layout::Vec3(e, "size", Vector3(0.5f));
      k.eyes = layout::Int(e, "eyes", 2, 1, 3);
      k.fangs = layout::Flag(e, "fangs", false);
      if (const std::string cap = layout::String(e, "cap", ""); !cap.empty()) k.cap = ShapeNamed(cap);
      k.capColor = layout::Colour(e, "capColor", Color::white());
      k.glow = layout::Number(e, "glow", 0);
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

  BuildRotModel(kind, *g);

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
  const int nameSize = layout::Int(label, "nameFontSize", 36, 1, layout::kMaxFontSize);
  const int valueSize = layout::Int(label, "valueFontSize", 30, 1, layout::kMaxFontSize);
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
