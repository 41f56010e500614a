/*
 * Builds the unlock pads listed in the raid world data and puts on each what it offers. First
 * every character is given a hammer, so that the weapon is already in its list, inactive, when a
 * pad is to hand it out. Each pad then gets its look, a trigger component wired to that look, and
 * by its type a parked character, a display model or the pet. The models on the tool and gun pads
 * are separate objects from the weapons the characters carry.
 */
#include "scenes/raid/unlock_pads.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/combat/weapon_manager.h"
#include "game/raid/player/player_character_controller.h"
#include "game/raid/world/pet_companion_controller.h"
#include "game/raid/world/reward_trigger_point.h"
#include "scenes/common/props.h"
#include "scenes/raid/pad_look.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/raid_pet.h"

namespace rr {

namespace {

using layout::Json;
using Type = RewardTriggerPoint::TriggerType;

const Vector3 kHand{0.32f, 1.0f, 0.25f};  // where a character holds a weapon

// Compares with the exact spelling ToString gives. Any other name yields None, and such a pad is
// still built but has nothing standing on it.
Type TypeNamed(const std::string& name) {
  for (Type t : {Type::Player, Type::Tool, Type::Pet, Type::Gun})
    if (name == ToString(t)) return t;
  return Type::None;
}

// A hammer's look, handle along the parent's y axis.
GameObject* HammerModel(const std::string& name, Transform* parent, const Vector3& local, float scale) {
  // The origin is the middle of the handle and the head sits 0.3 above it, so at the tool pad's
  // scale of 1.8 the head is 0.54 above the origin.
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(local);
  g->transform()->SetLocalScale(Vector3(scale));
  props::Look("Handle", g->transform(), PrimitiveType::Cylinder, {0, 0, 0}, {0.06f, 0.3f, 0.06f}, Color::FromHex(0x8A5A2B));
  props::Look("Head", g->transform(), PrimitiveType::Box, {0, 0.3f, 0}, {0.34f, 0.16f, 0.16f}, Color::FromHex(0x9099A6),
              Color::FromHex(0x1A1E24));
  return g;
}

// A blaster's look, barrel along the parent's z axis.
GameObject* BlasterModel(const std::string& name, Transform* parent, const Vector3& local, float scale) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform()->SetLocalPosition(local);
  g->transform()->SetLocalScale(Vector3(scale));
  props::Look("Body", g->transform(), PrimitiveType::Box, {0, 0, 0}, {0.12f, 0.16f, 0.34f}, Color::FromHex(0x2F3A4A));
  props::Look("Grip", g->transform(), PrimitiveType::Box, {0, -0.12f, -0.08f}, {0.09f, 0.16f, 0.09f},
              Color::FromHex(0x1F2630));
  GameObject* barrel = props::Look("Barrel", g->transform(), PrimitiveType::Cylinder, {0, 0.02f, 0.26f},
                                   {0.07f, 0.1f, 0.07f}, Color::FromHex(0x5FE6FF), Color::FromHex(0x2A8FA8));
  // A cylinder's axis is y, so a quarter turn about x lays the barrel along z.
  barrel->transform()->SetLocalEulerAngles({90, 0, 0});
  return g;
}

// The hammer (weapon 1) in the character's hand, put away; the gun a gun pad hands out is the
// character's own (gun 0).
void ArmForUnlocks(PlayerCharacterController& player) {
  // Call this once per character, as each call appends another hammer. It becomes weapon 1 only if
  // the list holds exactly one weapon before. A character without a weapon manager is left as it
  // is.
  WeaponManager* arsenal = player.weaponsHandler.get();
  if (!arsenal) return;
  GameObject* hammer = HammerModel("Hammer", player.transform(), kHand, 1);
  hammer->transform()->SetLocalEulerAngles({70, 0, 0});
  auto* melee = hammer->AddComponent<AttackCollisionController>();
  // The hammer reaches 30 percent further than the first weapon: a range of 2 gives 2.6. With no
  // first weapon the component keeps its own default range.
  if (!arsenal->weapons.empty() && arsenal->weapons[0]) melee->AttackRange = arsenal->weapons[0]->AttackRange * 1.3f;
  hammer->SetActive(false);
  arsenal->weapons.emplace_back(melee);
}

// The offered character waits on its pad, out of play: its body lets others through.
void ParkOnPad(PlayerCharacterController& offered, Transform& pad, float heading) {
  // The local position is set right after, so where the character stood before does not matter.
  // The heading is a world rotation, so it does not depend on how the pad is turned.
  offered.transform()->SetParent(&pad, false);
  offered.transform()->SetLocalPosition({0, 0.04f, 0});
  offered.transform()->SetRotation(Euler(0, heading, 0));
  if (auto* body = offered.GetComponent<Collider>()) body->SetEnabled(false);
}

// Gives null for an index outside the list, an empty entry or an object without a character
// controller, so the caller has one case to handle.
PlayerCharacterController* CharacterAt(const std::vector<Ref<GameObject>>& characters, int index) {
  if (index < 0 || index >= static_cast<int>(characters.size()) || !characters[index]) return nullptr;
  return characters[index]->GetComponent<PlayerCharacterController>();
}

}  // namespace

void BuildUnlockPads(Transform& env, const std::vector<Ref<GameObject>>& characters) {
  const Json& world = layout::RaidWorld();
  // All characters are armed before any pad is built, those to be parked included, so an offered
  // character has its hammer too.
  for (const auto& c : characters)
    if (auto* player = c ? c->GetComponent<PlayerCharacterController>() : nullptr) ArmForUnlocks(*player);

  const Vector3 size = layout::Vec3(world, "padSize", {2.4f, 2, 2.4f});
  const Color color = layout::Colour(world, "unlockColor", Color::FromHex(0xB36BFF));
  // The same number goes into the sign's starting text and into the pad, so a requirement of 3
  // starts as "0/3".
  const int required = layout::Int(world, "requiredAds", 3, 1, layout::kMaxVideos);
  for (const Json& entry : layout::Member(world, "unlockPads")) {
    const Type type = TypeNamed(layout::String(entry, "type", ""));
    // Without an id the pad gets -1, which no character has. On a character pad that ends in the
    // warning below.
    const int id = layout::Int(entry, "id", -1, -1, 1000);
    // A pad holds a character or the pet: it stands on the ground.
    const Vector3 place = layout::GroundPosition(entry, "position", Vec3::zero);
    PadLook look = BuildPadLook(layout::String(entry, "name", "UnlockPad"), &env, place, size, color,
                                layout::String(entry, "title", "UNLOCK"), "0/" + std::to_string(required));
    auto* pad = look.root->AddComponent<RewardTriggerPoint>();
    pad->TriggerID = id;
    pad->triggerType = type;
    pad->RequiredAds = required;
    pad->triggerCollider = look.trigger;
    pad->particles = look.sparkles;
    pad->UiObj = look.sign;
    pad->VideoCounter = look.detail;

    Transform* t = look.root->transform();
    // Each case fills only the field that belongs to its type; the others stay as the component
    // made them.
    switch (type) {
      case Type::Player:
        if (PlayerCharacterController* offered = CharacterAt(characters, id)) {
          ParkOnPad(*offered, *t, layout::Number(entry, "heading", 180));
          pad->Player = offered;
          look.sign->transform()->SetLocalPosition({0, 3.2f, 0});  // over the character's head
        } else {
          // The pad stays in the scene with its trigger and sign but without a character to offer.
          Debug::LogWarning("[TriggerPoint] No character " + std::to_string(id) + " for the character pad.");
        }
        break;
      case Type::Tool: pad->Tool = HammerModel("Tool", t, {0, 1.0f, 0}, 1.8f); break;
      case Type::Gun: pad->GunController = BlasterModel("Gun", t, {0, 1.1f, 0}, 1.8f); break;
      case Type::Pet: pad->Pet = BuildRaidPet(*t); break;
      default: break;
    }
  }
}

}  // namespace rr
