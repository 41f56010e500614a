/*
 * Turns the rot catalogue and the raid layout into scene objects: slots, gates, timers, enemy
 * bases, market goods and the coin effect. BuildRaidEconomy is the entry and hands each part to a
 * builder, which creates objects and wires them into components such as HomeBaseZone. The parsed
 * catalogue and the list of rot kinds are built on first use and then shared by the builders.
 * Positions inside a base are local to its zone, whose origin is the middle of its volume's bottom
 * face.
 */
#include "scenes/collect_rots_economy.h"

#include <algorithm>
#include <map>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synthesizer.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/items/store_item_ui.h"
#include "game/raid/player/player_character_controller.h"
#include "scenes/base_shell.h"
#include "scenes/guard_stand_in.h"
#include "scenes/layout_json.h"

namespace rr {

extern const char* const kRotCatalogueJson;  // generated from data/rot_catalogue.json

namespace {

using layout::Json;

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// Parsed on the first call and kept for the rest of the run, so the references that the builders
// take into it stay valid.
const Json& Catalogue() {
  static const Json j = layout::Parse(kRotCatalogueJson, "data/rot_catalogue.json");
  return j;
}

PrimitiveType ShapeNamed(const std::string& name) {
  for (PrimitiveType t : {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                          PrimitiveType::Cone})
    if (name == ToString(t)) return t;
  return PrimitiveType::Sphere;
}

// Searches in catalogue order, so the first of two entries with the same id wins. The pointer
// leads into the static list, which is not changed once built, so it stays valid. An unknown id
// logs a warning; an empty one returns null quietly.
const RotKind* FindRot(const std::string& id) {
  for (const RotKind& r : RotCatalogue())
    if (r.id == id) return &r;
  if (!id.empty()) Debug::LogWarning("No rot \"" + id + "\" in data/rot_catalogue.json.");
  return nullptr;
}

// Items carry an animation controller of their own: walking home, or standing.
AnimatorControllerPtr ItemAnimatorController() {
  static const AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>("Rot");
    c->AddBool("IsMove");
    return c;
  }();
  return controller;
}

// Adds a renderer but no collider, so what it makes is only seen; callers that need a solid or
// trigger body add one themselves. Position and scale are relative to the parent.
GameObject* Look(const std::string& name, Transform* parent, PrimitiveType shape, const Vector3& localPosition,
                 const Vector3& scale, Color color, Color emission = Color::black()) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(localPosition);
  g->transform()->SetLocalScale(scale);
  auto* r = g->AddComponent<MeshRenderer>();
  r->primitive = shape;
  r->color = color;
  r->emission = emission;
  return g;
}

// A world-space panel of canvas units scaled to metres.
Canvas* WorldCanvas(const std::string& name, Transform* parent, const Vector3& localPosition, Vector2 size, float scale) {
  GameObject* g = GameObject::Create(name, parent);
  g->layer = Layer("UI");
  g->transform()->SetLocalPosition(localPosition);
  g->transform()->SetLocalScale(Vector3(scale));
  auto* canvas = g->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  // Keeps the panel out of pointer hits, as raycastTarget does for the texts and icons on it, so
  // labels floating over the scene take no touches.
  canvas->receivesPointerHits = false;
  g->AddComponent<RectTransform>()->SetSizeDelta(size);
  return canvas;
}

Text* WorldText(const std::string& name, Transform* parent, Vector2 position, Vector2 size, int fontSize,
                const std::string& text) {
  RectTransform* r = RectTransform::Create(name, parent);
  r->SetSizeDelta(size);
  r->SetAnchoredPosition(position);
  auto* t = r->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->fontStyle = FontStyle::Bold;
  t->raycastTarget = false;
  t->color = Color::white();
  return t;
}

// ---- Rots ----

PickableObject* BuildRot(const RotKind& kind, const std::string& name, Transform* parent, const Vector3& position,
                         ItemAcquisitionType type) {
  const Json& label = layout::Member(Catalogue(), "label");
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetPosition(position);

  // Capsules and cylinders are two units tall at scale 1, the other shapes one.
  const bool tall = kind.shape == PrimitiveType::Capsule || kind.shape == PrimitiveType::Cylinder;
  // Tall shapes get half the height as scale: a capsule with size.y 1.2 gets 0.6 and is 1.2 m
  // tall, while a box keeps 1.2. Raising the body by half its height puts its foot at the object's
  // origin.
  const Vector3 scale(kind.size.x, tall ? kind.size.y * 0.5f : kind.size.y, kind.size.z);
  Look("Body", g->transform(), kind.shape, {0, kind.size.y * 0.5f, 0}, scale, kind.color);

  auto* capsule = g->AddComponent<CapsuleCollider>();
  // The wider of x and z sets the radius, and the height never drops below the diameter, since a
  // capsule cannot be shorter than its two caps. Size {1, 0.6, 0.8} gives radius 0.5 and height
  // 1.0 instead of 0.6, still centred at 0.3.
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

  // The factor 100 pairs with the default scale of 0.01: width 2.2 becomes 220 canvas units, which
  // is 2.2 m in the world. A different scale in the catalogue changes the width in metres too.
  const Vector2 size(layout::Number(label, "width", 2.2f) * 100, 110);
  Canvas* canvas = WorldCanvas("Label", g->transform(), {0, kind.size.y + 0.6f, 0}, size, layout::Number(label, "scale", 0.01f));
  auto* ui = canvas->gameObject()->AddComponent<StoreItemUI>();
  Transform* c = canvas->transform();
  ui->NameText = WorldText("NameText", c, {0, 32}, {size.x, 44}, 34, "");
  ui->priceText = WorldText("priceText", c, {-size.x * 0.25f, -18}, {size.x * 0.5f, 40}, 30, "");
  ui->earningText = WorldText("earningText", c, {size.x * 0.25f, -18}, {size.x * 0.5f, 40}, 30, "");
  item->dataItems = ui;
  return item;
}

// ---- Slots, gates and timers ----

// A slot with its trigger; its stand point, purse text and sparkles stand beside it, so an
// item is always the slot's first child.
BaseSlotManager* BuildSlot(const std::string& name, Transform* base, const Vector3& local) {
  const Vector3 size = layout::Vec3(Catalogue(), "slotSize", {1.6f, 2, 1.6f});
  GameObject* g = GameObject::Create(name, base);
  g->transform()->SetLocalPosition(local);
  // The trigger's centre is raised by half its height, so with size.y 2 it spans 0 to 2 above the
  // slot's origin. It starts disabled, and the purse text and sparkles start inactive, which
  // leaves just the pad to be seen on a new slot.
  auto* trigger = g->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(size);
  trigger->SetCenter({0, size.y * 0.5f, 0});
  trigger->SetEnabled(false);
  auto* slot = g->AddComponent<BaseSlotManager>();

  // A cylinder is two units tall, so scale 0.02 makes a pad 0.04 thick, reaching from 0.01 to 0.05
  // above the slot's origin. The stand point below is set at 0.05, right on its top face; change
  // both together.
  Look(name + "Pad", base, PrimitiveType::Cylinder, local + Vector3(0, 0.03f, 0), {size.x, 0.02f, size.z},
       Color::FromHex(0xD7D2C4));
  GameObject* pos = GameObject::Create(name + "ObjPos", base);
  pos->transform()->SetLocalPosition(local + Vector3(0, 0.05f, 0));
  slot->ObjPos = pos->transform();

  Canvas* purse = WorldCanvas(name + "EarningText", base, local + Vector3(0, 2.2f, 0), {180, 50}, 0.01f);
  slot->earningText = WorldText("Cash", purse->transform(), {0, 0}, {180, 50}, 34, "Cash: 0");
  purse->gameObject()->SetActive(false);

  GameObject* sparkles = GameObject::Create(name + "Particles", base);
  sparkles->transform()->SetLocalPosition(local + Vector3(0, 0.1f, 0));
  // Tips the emitter's forward axis up so the sparkles rise. At 6 a second, each living 1.2
  // seconds, about seven are alive at once.
  sparkles->transform()->SetLocalEulerAngles({-90, 0, 0});
  auto* ps = sparkles->AddComponent<ParticleSystem>();
  ps->startLifetime = 1.2f;
  ps->startSpeed = 0.8f;
  ps->startSize = 0.08f;
  ps->rateOverTime = 6;
  ps->shapeRadius = 0.5f;
  ps->startColor = Color::FromHex(0xFFD84A);
  sparkles->SetActive(false);
  slot->GetParticles = sparkles;
  return slot;
}

// A laser across an opening. Its solid body lies on the laser, so an open gate lets everyone
// through; the obstacle keeps guards' paths out while it is closed. Built open, as the base
// stands open until the rotation closes it.
LaserBarrierController* BuildGate(const std::string& name, Transform* base, const Vector3& local, float width,
                                  float height) {
  const Json& cat = Catalogue();
  const float thickness = layout::Number(cat, "gateThickness", 0.3f);
  GameObject* g = GameObject::Create(name, base);
  g->transform()->SetLocalPosition(local);
  // The obstacle sits on the gate's root rather than on the laser, so switching the laser object
  // off does not remove it; the controller gets its own reference to it. It is twice as deep as
  // the laser, 0.6 m for a thickness of 0.3.
  auto* obstacle = g->AddComponent<NavMeshObstacle>();
  obstacle->size = {width, height, thickness * 2};
  obstacle->carving = false;

  const Color laserColor = layout::Colour(cat, "laserColor", Color::FromHex(0xFF2A2A));
  GameObject* laser = Look("Laser", g->transform(), PrimitiveType::Box, Vec3::zero, {width, height, thickness},
                           laserColor.WithAlpha(0.6f), laserColor);
  laser->layer = Layer("Default");
  // The collider takes its extents from the laser's scale and goes inactive with the laser object.
  // Its Default layer is the one the walls use and is part of the camera's collision mask.
  auto* body = laser->AddComponent<BoxCollider>();
  laser->SetActive(false);

  auto* gate = g->AddComponent<LaserBarrierController>();
  gate->laserVisual = laser;
  gate->gateCollider = body;
  gate->navObstacle = obstacle;
  gate->isActive = false;
  return gate;
}

// The text spans -45 to 125 and the icons -100 to -50, which leaves a gap of 5 units between them.
// Both icons share one spot, so just one should be active at a time.
void BuildTimer(HomeBaseZone& zone, const std::string& name, const Vector3& local) {
  Canvas* canvas = WorldCanvas(name + "Timer", zone.transform(), local, {260, 90}, 0.012f);
  Transform* c = canvas->transform();
  zone.timerText = WorldText("timerText", c, {40, 0}, {170, 90}, 60, "0s");
  auto icon = [&](const char* n, Color color) {
    RectTransform* r = RectTransform::Create(n, c);
    r->SetSizeDelta({50, 50});
    r->SetAnchoredPosition({-75, 0});
    auto* img = r->gameObject()->AddComponent<Image>();
    img->sprite = "dot";  // a round lamp beside the countdown, small enough to see past
    img->color = color;
    img->raycastTarget = false;
    return r->gameObject();
  };
  zone.LockIcon = icon("LockIcon", Color::FromHex(0xE23B3B));
  zone.UnlockIcon = icon("UnlockIcon", Color::FromHex(0x3BD16F));
  // Starts as unlocked, in step with the gate, which is built open.
  zone.LockIcon->SetActive(false);
}

// One slot per [x, z] pair, in the zone's own space and in order; malformed entries are skipped.
void BuildSlots(HomeBaseZone& zone, const Json& points, const std::string& prefix) {
  int i = 0;
  for (const Json& xz : points) {
    if (!xz.is_array() || xz.size() != 2 || !xz[0].is_number() || !xz[1].is_number()) continue;
    const Vector3 local(xz[0].get<float>(), 0, xz[1].get<float>());
    // The number rises only for accepted entries, so names and list positions stay consecutive: if
    // the second of three pairs is malformed, the third becomes Slot1.
    zone.placementPoints.emplace_back(BuildSlot(prefix + "Slot" + std::to_string(i++), zone.transform(), local));
  }
}

// Keeps one list entry per id, null when the id is unknown or not text, so positions line up with
// the catalogue's list. A known, an unknown and a known id give item, null, item, and the last is
// named Rot2 after the prefix. Items start at the zone's own position, not on a slot.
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

// ---- The player's base ----

void FitPlayerBase(HomeBaseZone& zone, PlayerCharacterController& player) {
  // Two sources meet here: the raid layout gives the base's dimensions, the catalogue its slots,
  // timer and stock. The fallback dimensions equal those in the scene's BuildPlayerBase; if they
  // drift apart, a layout without these keys puts the gate away from the opening.
  const Json& cat = Catalogue();
  const Json& mine = layout::Member(cat, "playerBase");
  const Json& raid = layout::RaidLayout();
  const Json& base = layout::Member(raid, "playerBase");
  const Vector3 size = layout::Vec3(base, "size", {12, 3, 10});
  const float wallHeight = layout::Number(base, "wallHeight", 1.2f);
  const float opening = layout::Number(base, "openingWidth", 4);

  zone.ownerBehaviour = &player;
  BuildSlots(zone, layout::Member(mine, "slotRows"), "Player");
  // The opening faces north (+z).
  zone.LaserGates.emplace_back(BuildGate("PlayerGate", zone.transform(), {0, wallHeight * 0.5f, size.z * 0.5f}, opening,
                                         wallHeight));
  // By default the timer hangs 0.2 m outside the gate: with a depth of 10 the gate is at z 5 and
  // the timer at 5.2.
  BuildTimer(zone, "PlayerBase", layout::Vec3(mine, "timerOffset", {0, 2.4f, size.z * 0.5f + 0.2f}));
  StockBase(zone, layout::Member(mine, "prePlaced"), "PlayerBase");
}

// ---- Enemy bases ----

void BuildEnemyBase(const Json& entry, Transform& env) {
  const Json& cat = Catalogue();
  const std::string name = layout::String(entry, "name", "EnemyBase");
  const Vector3 center = layout::Vec3(entry, "center", {0, 0, 20});
  const Vector3 size = layout::Vec3(entry, "size", {12, 3, 8});
  const float wallHeight = layout::Number(cat, "baseWallHeight", 1.2f);
  const float opening = layout::Number(cat, "baseOpeningWidth", 4);
  const Color wallColor = layout::Colour(entry, "wallColor", Color::FromHex(0x5E2626));

  GameObject* g = GameObject::Create(name, &env);
  g->transform()->SetPosition(center);
  auto* volume = g->AddComponent<BoxCollider>();
  volume->SetIsTrigger(true);
  volume->SetSize(size);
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
                                           .floorColor = layout::Colour(entry, "floorColor", Color::FromHex(0x8C3A3A))});
  // Half the depth gives both ends: for a depth of 8 the opening with its gate is at z -4, the
  // timer at -4.2 outside it, and the guard at 3, one metre in from the back.
  const float hz = size.z * 0.5f;

  // The stand-in guard waits at the back wall.
  const Json& look = layout::Member(cat, "guard");
  GameObject* guard = GameObject::Create(name + "Guard", z);
  // Enemy is the one layer in the mask given to the characters' NearestEnemyDetector, so the guard
  // has to carry it to match.
  guard->layer = Layer("Enemy");
  guard->tag = "Enemy";
  guard->transform()->SetLocalPosition({0, 0, hz - 1});
  // Turned by 180 degrees, the guard faces -z, towards the opening.
  guard->transform()->SetLocalEulerAngles({0, 180, 0});
  const float gh = layout::Number(look, "height", 1.8f), gr = layout::Number(look, "radius", 0.35f);
  Look("Body", guard->transform(), PrimitiveType::Capsule, {0, gh * 0.5f, 0}, {gr * 2, gh * 0.5f, gr * 2},
       layout::Colour(look, "color", Color::FromHex(0x5A5A66)));
  auto* guardBody = guard->AddComponent<CapsuleCollider>();
  guardBody->SetRadius(gr);
  guardBody->SetHeight(gh);
  guardBody->SetCenter({0, gh * 0.5f, 0});
  zone->ownerBehaviour = guard->AddComponent<GuardStandIn>();

  BuildSlots(*zone, layout::Member(cat, "enemySlots"), name);
  zone->LaserGates.emplace_back(BuildGate(name + "Gate", z, {0, wallHeight * 0.5f, -hz}, opening, wallHeight));
  BuildTimer(*zone, name, {0, 2.4f, -hz - 0.2f});
  StockBase(*zone, layout::Member(entry, "prePlaced"), name);
}

// ---- Open ground and market ----

void BuildRewardItems(Transform& env) {
  GameObject* root = GameObject::Create("RewardRots", &env);
  int n = 0;
  for (const Json& e : layout::Member(Catalogue(), "rewardItems"))
    if (const RotKind* kind = FindRot(layout::String(e, "rot", "")))
      BuildRot(*kind, "RewardRot" + std::to_string(n++), root->transform(), layout::Vec3(e, "position", Vec3::zero),
               ItemAcquisitionType::Reward);
}

void BuildMarket(Transform& env) {
  const Json& market = layout::Member(Catalogue(), "market");
  GameObject* root = GameObject::Create("Market", &env);
  GameObject* strip = Look("MarketStrip", root->transform(), PrimitiveType::Box, Vec3::zero,
                           layout::Vec3(market, "stripSize", {3, 0.04f, 15}),
                           layout::Colour(market, "stripColor", Color::FromHex(0xC9B458)));
  // Look sets a local position, so the strip is moved to its world position afterwards. The
  // default centre at y 0.02 with thickness 0.04 puts its underside at 0 and its top at 0.04.
  strip->transform()->SetPosition(layout::Vec3(market, "stripCenter", {-13, 0.02f, -20}));
  const float speed = layout::Number(market, "agentSpeed", 3);
  int n = 0;
  for (const Json& e : layout::Member(market, "items")) {
    const RotKind* kind = FindRot(layout::String(e, "rot", ""));
    if (!kind) continue;
    PickableObject* item = BuildRot(*kind, "MarketRot" + std::to_string(n++), root->transform(),
                                    layout::Vec3(e, "position", Vec3::zero), ItemAcquisitionType::Buy);
    auto* agent = item->gameObject()->AddComponent<NavMeshAgent>();
    agent->speed = speed;
    agent->radius = 0.3f;
    // Never below 0.5, so a rot 0.3 tall still gets an agent 0.5 high.
    agent->height = std::max(kind->size.y, 0.5f);
    agent->SetEnabled(false);  // walks once bought
  }
}

// ---- Coin effect ----

// Coins burst from the middle of the screen and fly into the coin counter at the top.
void BuildCoinEffect(UiManager& hud) {
  Transform* canvas = hud.transform();
  RectTransform* layer = RectTransform::Create("CoinFlyLayer", canvas);
  layer->gameObject()->layer = Layer("UI");
  RectTransform* box = RectTransform::Create("CoinBox", layer);
  box->SetSizeDelta({120, 120});
  box->SetAnchoredPosition({-180, 610});  // over the coin icon of the counter

  auto* spawner = layer->gameObject()->AddComponent<CashCoinSpawner>();
  // The recipe captures nothing from this function, so it can still run after the function has
  // returned.
  spawner->CoinTemplate = Prefab{"Coin", [](GameObject& root) {
                                   root.layer = LayerMask::NameToLayer("UI");
                                   root.AddComponent<RectTransform>()->SetSizeDelta({90, 90});
                                   auto* img = root.AddComponent<Image>();
                                   img->sprite = "circle";  // round, like the counter's coin
                                   img->color = Color::FromHex(0xFFC93C);
                                   img->raycastTarget = false;
                                 }};
  spawner->CoinBox = box;
  spawner->Parent = layer->transform();
  spawner->baseScale = 1;
  auto* audio = layer->gameObject()->AddComponent<AudioSource>();
  audio->playOnAwake = false;
  audio->clip = AudioSynthesizer::Build(ClipRecipe::Chime("CoinChime", 1568));
  spawner->CoinAudio = audio;
}

}  // namespace

const std::vector<RotKind>& RotCatalogue() {
  static const std::vector<RotKind> rots = [] {
    std::vector<RotKind> out;
    for (const Json& e : layout::Member(Catalogue(), "rots")) {
      RotKind k;
      k.id = layout::String(e, "id", "");
      // With empty ids dropped here, an empty id in a stock list can never match a rot and simply
      // means no item.
      if (k.id.empty()) continue;
      auto data = std::make_shared<LootableItemData>();
      data->itemName = layout::String(e, "itemName", "Rot");
      // The casts drop the fraction, so a price of 12.9 becomes 12.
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

// The player's base and the coin effect extend objects the scene has already made; the enemy
// bases, reward items and market are created fresh under env. Nothing here looks for existing
// objects, so a second call would add a second set.
void BuildRaidEconomy(HomeBaseZone& playerBase, PlayerCharacterController& player, UiManager& hud, Transform& env) {
  FitPlayerBase(playerBase, player);
  for (const Json& entry : layout::Member(Catalogue(), "enemyBases")) BuildEnemyBase(entry, env);
  BuildRewardItems(env);
  BuildMarket(env);
  BuildCoinEffect(hud);
}

}  // namespace rr
