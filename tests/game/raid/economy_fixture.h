#pragma once
// Small raid scenes for the item, base and slot tests: a player, guards that answer their base
// but do not act on their own, bases with slots, items, and the HUD pieces the slots and the
// player's steal side touch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/layer_mask.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/i_character.h"
#include "game/foundation/i_owner.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/guards/base_guard_controller.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/player/player_character_controller.h"

namespace rr::testing {

class EconomyFixture : public ::testing::Test {
 protected:
  static constexpr int kStartCoins = 1000;

  void SetUp() override {
    PlayerPrefs::DeleteAll();
    PrefManager::SetCoins(kStartCoins);
  }
  void TearDown() override { PlayerPrefs::DeleteAll(); }

  void Run(float seconds, float dt = 0.02f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) world.Tick(dt);
  }
  int Coins() const { return PrefManager::Coins(); }

  // The player with its capsule, a carry point and an animator with the carrying layer.
  PlayerCharacterController* MakePlayer(const Vector3& at = Vec3::zero) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Player");
    g->layer = 0;
    g->transform()->SetPosition(at);
    playerCollider = g->AddComponent<CapsuleCollider>();
    auto controller = std::make_shared<AnimatorController>("Character");
    controller->AddBool("HandUp");
    controller->AddLayer("UpperBody", 0);
    Animator* anim = g->AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(controller);
    auto* p = g->AddComponent<PlayerCharacterController>();
    p->animator = anim;
    Transform* carry = GameObject::Create("CarryPoint", g->transform())->transform();
    carry->SetLocalPosition({0, 1.5f, 0.5f});
    p->carryPoint = carry;
    return p;
  }

  // A real guard with an agent and the carrying layer, switched off once it is set up so it
  // only answers what its base tells it. Its agent walks only where a mesh was baked (BakeFloor).
  BaseGuardController* MakeGuard(const std::string& name, const Vector3& at = Vec3::zero) {
    BaseGuardController* guard = nullptr;
    {
      World::BuildScope scope(world);
      GameObject* g = GameObject::Create(name);
      g->transform()->SetPosition(at);
      g->AddComponent<CapsuleCollider>();
      g->AddComponent<NavMeshAgent>();
      auto controller = std::make_shared<AnimatorController>("Guard");
      controller->AddBool("HandUp");
      controller->AddLayer("UpperBody", 0);
      Animator* anim = g->AddComponent<Animator>();
      anim->SetRuntimeAnimatorController(controller);
      guard = g->AddComponent<BaseGuardController>();
      guard->anim = anim;
    }
    guard->SetEnabled(false);
    return guard;
  }

  // A flat floor on the "Ground" layer around the origin, baked into the navigation mesh.
  void BakeFloor() {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Floor");
    g->layer = LayerMask::NameToLayer("Ground");
    g->transform()->SetPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->SetSize({120, 1, 120});
    NavMeshBuildSettings settings;
    settings.walkableLayers = LayerMask::GetMask({"Ground"});
    NavMesh::Bake(settings);
  }

  // A base of slotCount slots in a row along x, each with its trigger, and beside it its stand
  // point, purse text and particles.
  HomeBaseZone* MakeBase(const std::string& name, Behaviour* owner, int slotCount,
                         std::vector<PickableObject*> prePlaced = {}, const Vector3& at = Vec3::zero) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    auto* volume = g->AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({12, 3, 6});
    auto* zone = g->AddComponent<HomeBaseZone>();
    zone->ownerBehaviour = owner;
    for (int i = 0; i < slotCount; ++i) {
      GameObject* s = GameObject::Create(name + "Slot" + std::to_string(i), g->transform());
      s->transform()->SetLocalPosition({-5.0f + 2.0f * i, 0, 0});
      auto* trigger = s->AddComponent<BoxCollider>();
      trigger->SetIsTrigger(true);
      trigger->SetSize({1.5f, 2, 1.5f});
      trigger->SetEnabled(false);
      auto* slot = s->AddComponent<BaseSlotManager>();
      // The slot's dressing stands beside it, so an item is the slot's first child.
      GameObject* pos = GameObject::Create(s->name + "ObjPos", g->transform());
      pos->transform()->SetLocalPosition({-5.0f + 2.0f * i, 0.25f, 0});
      slot->ObjPos = pos->transform();
      GameObject* text = GameObject::Create(s->name + "EarningText", g->transform());
      slot->earningText = text->AddComponent<Text>();
      text->SetActive(false);
      GameObject* particles = GameObject::Create(s->name + "Particles", g->transform());
      particles->transform()->SetLocalPosition({-5.0f + 2.0f * i, 1, 0});
      particles->SetActive(false);
      slot->GetParticles = particles;
      zone->placementPoints.emplace_back(slot);
    }
    for (PickableObject* item : prePlaced) zone->prePlacedObjects.emplace_back(item);
    return zone;
  }

  PickableObject* MakeItem(const std::string& name, int price, int earning = 5,
                           ItemAcquisitionType type = ItemAcquisitionType::Free, const Vector3& at = {0, 0, 20}) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    auto* capsule = g->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1);
    capsule->SetRadius(0.3f);
    auto* item = g->AddComponent<PickableObject>();
    auto data = std::make_shared<LootableItemData>();
    data->itemName = name;
    data->basePrice = price;
    data->earningPerSecond = earning;
    item->data = data;
    item->itemType = type;
    return item;
  }

  // The HUD buttons and hints the economy shows and hides, and the game manager's ActiveSlot.
  UiManager* MakeHud() {
    World::BuildScope scope(world);
    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    ui = canvas->AddComponent<UiManager>();
    auto button = [&](const char* n) {
      RectTransform* r = RectTransform::Create(n, canvas->transform());
      auto* b = r->gameObject()->AddComponent<Button>();
      RectTransform* label = RectTransform::Create("Text", r);
      label->gameObject()->AddComponent<Text>();
      r->gameObject()->SetActive(false);
      return b;
    };
    auto hint = [&](const char* n) {
      RectTransform* r = RectTransform::Create(n, canvas->transform());
      r->gameObject()->SetActive(false);
      return r->gameObject();
    };
    ui->PickBtn = button("PickBtn");
    ui->BuyBtn = button("BuyBtn");
    ui->SellBtn = button("SellBtn");
    ui->BaseOpenBtn = button("BaseOpenBtn");
    ui->BaseCampTxt = hint("BaseCampTxt");
    ui->LowCashTxt = hint("LowCashTxt");
    game = GameObject::Create("GameManager")->AddComponent<VantorraGameManager>();
    return ui;
  }

  static std::string SellText(const UiManager& hud) {
    Text* t = hud.SellBtn ? hud.SellBtn->GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->text : "";
  }

  World world;
  Collider* playerCollider = nullptr;
  UiManager* ui = nullptr;
  VantorraGameManager* game = nullptr;
};

}  // namespace rr::testing
