/*
 * Assembles the pet from the "pet" entry of the raid world data: a creature rig, an animator, a
 * trigger capsule and a navigation agent, all on one object. The controller is added last because
 * it is given the other parts. The animator sleeps along with them, while the rig stays on, so the
 * creature can be seen on its pad.
 */
#include "scenes/raid/raid_pet.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/character_rig.h"
#include "game/raid/world/pet_companion_controller.h"
#include "scenes/raid/raid_data.h"

namespace rr {

namespace {
// Made on the first call and shared by later pets, so a change to it reaches them all.
AnimatorControllerPtr PetAnimatorController() {
  static const AnimatorControllerPtr controller = [] {
    auto c = std::make_shared<AnimatorController>("Pet");
    c->AddFloat("Speed");
    AnimatorState idle;
    idle.name = "Locomotion";
    idle.loop = true;
    c->AddState(idle);
    return c;
  }();
  return controller;
}
}  // namespace

PetCompanionController* BuildRaidPet(Transform& pad) {
  const layout::Json& look = layout::Member(layout::RaidWorld(), "pet");
  const float height = layout::Number(look, "height", 0.75f);
  GameObject* g = GameObject::Create("Pet", &pad);
  // Relative to the pad: just above its origin and turned to face the pad's back.
  g->transform()->SetLocalPosition({0, 0.04f, 0});
  g->transform()->SetLocalEulerAngles({0, 180, 0});

  auto* rig = g->AddComponent<CharacterRig>();
  rig->build = RigBuild::Creature;
  rig->height = height;
  rig->shirtColor = layout::Colour(look, "shirt", Color::FromHex(0xF2A33A));
  rig->skinColor = layout::Colour(look, "skin", Color::FromHex(0xF5D7A1));
  rig->accentColor = layout::Colour(look, "accent", Color::FromHex(0x6B3FA0));
  // The trousers have no entry of their own and follow the shirt.
  rig->pantsColor = rig->shirtColor;

  auto* animator = g->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(PetAnimatorController());
  animator->SetEnabled(false);

  auto* body = g->AddComponent<CapsuleCollider>();
  body->SetRadius(layout::Number(look, "radius", 0.25f));
  body->SetHeight(height);
  // Half the height puts the capsule's foot at the object's origin: 0.75 high is centred at 0.375.
  body->SetCenter({0, height * 0.5f, 0});
  body->SetIsTrigger(true);  // walks with its agent; it pushes no one
  body->SetEnabled(false);

  auto* agent = g->AddComponent<NavMeshAgent>();
  agent->speed = layout::Number(look, "speed", 6.5f);
  agent->acceleration = layout::Number(look, "acceleration", 30);
  agent->radius = layout::Number(look, "radius", 0.25f);
  agent->height = height;
  agent->SetEnabled(false);

  auto* pet = g->AddComponent<PetCompanionController>();
  pet->agent = agent;
  pet->petAnimator = animator;
  pet->petCollider = body;
  pet->SetEnabled(false);
  return pet;
}

}  // namespace rr
