/*
 * Builds a playable character on one body object, from the components it moves with to the helper
 * objects that hang under it. The parts come first and the PlayerCharacterController is added near
 * the end, when there is something to wire it to. The entry supplies what differs between
 * characters, such as name, place, heading and rig, while the tuning supplies the shared
 * measurements. The ground bounds are used only to correct the starting place.
 */
#include "scenes/raid/raid_character.h"

#include <algorithm>
#include <string>

#include "engine/animation/aim_rig.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/line_renderer.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/camera/nav_mesh_path_visualizer.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/combat/nearest_enemy_detector.h"
#include "game/raid/combat/weapon_manager.h"
#include "game/raid/player/player_character_controller.h"
#include "scenes/raid/character_animator_controller.h"
#include "scenes/raid/player_gun.h"
#include "scenes/common/rig_look.h"
#include "scenes/raid/raid_data.h"

namespace rr {

namespace {

using layout::Json;

int Layer(const char* name) { return LayerMask::NameToLayer(name); }

// Where the entry puts the character; a place off the ground (it would stand in the void) is one
// error, and the character starts at the nearest point of the ground inside its edge.
Vector3 StartOnGround(const Json& entry, const Bounds& ground, float radius) {
  // The height is taken as given; only x and z are checked against the ground.
  Vector3 at = layout::Vec3(entry, "position", Vec3::zero);
  const Vector3 lo = ground.min(), hi = ground.max();
  auto inside = [radius](float v, float a, float b) {
    // Keeps the whole capsule over the ground: between -32 and 32 with a radius of 0.35, a value
    // of 40 becomes 31.65. Ground narrower than the capsule would turn the limits round, which
    // std::clamp doesn't allow, so its middle is used instead.
    return a + radius <= b - radius ? std::clamp(v, a + radius, b - radius) : (a + b) * 0.5f;
  };
  const Vector3 on(inside(at.x, lo.x, hi.x), at.y, inside(at.z, lo.z, hi.z));
  // Exact comparison is right here, since a value within the limits comes back unchanged. A place
  // on the ground but closer to the edge than the radius is also moved and reported.
  if (on.x != at.x || on.z != at.z) {
    layout::Report(entry, "position", "(" + std::to_string(at.x) + ", " + std::to_string(at.z) +
                                          ") lies off the ground; starting at (" + std::to_string(on.x) + ", " +
                                          std::to_string(on.z) + ")");
    at = on;
  }
  return at;
}

}  // namespace

PlayerCharacterController* BuildRaidCharacter(const Json& entry, const Json& tuning, const Bounds& ground, Transform* parent,
                                              HomeBaseZone* base) {
  const float radius = layout::CapsuleRadius(tuning);
  const float height = layout::CapsuleHeight(tuning);

  GameObject* body = GameObject::Create(layout::String(entry, "name", "Player"), parent);
  body->tag = "Player";
  body->layer = Layer("Player");
  body->transform()->SetPositionAndRotation(StartOnGround(entry, ground, radius),
                                             Euler(0, layout::Number(entry, "heading", 0), 0));

  auto* controller = body->AddComponent<CharacterController>();
  controller->SetRadius(radius);
  controller->SetHeight(height);
  // Puts the capsule's foot at the body's origin, so the position in the data is where the
  // character stands.
  controller->SetCenter({0, height * 0.5f, 0});

  auto* animator = body->AddComponent<Animator>();
  animator->SetRuntimeAnimatorController(CharacterAnimatorController());

  BuildRigLook(*body, layout::Member(entry, "rig"), height);

  auto* aim = body->AddComponent<AimRig>();
  // With no weight the rig leaves the animated pose alone until something raises it.
  aim->SetWeight(0);

  auto* weapons = body->AddComponent<WeaponManager>();
  GameObject* bat = GameObject::Create("Bat", body->transform());
  bat->transform()->SetLocalPosition({0.3f, 1.0f, 0.2f});
  auto* weapon = bat->AddComponent<AttackCollisionController>();
  weapon->AttackRange = layout::Number(tuning, "weaponRange", 1.2f);
  // The same component is set as CurrentWeapon further down, so the character starts with the bat.
  weapons->weapons = {weapon};
  // The gun waits, hidden, for its unlock pad.
  weapons->guns = {BuildPlayerGun(*body->transform(), layout::Member(tuning, "gun"))};

  GameObject* carry = GameObject::Create("carryPoint", body->transform());
  // A quarter metre above the capsule's top and slightly forward: 2.05 m up for a height of 1.8,
  // so what is carried clears the head.
  carry->transform()->SetLocalPosition({0, height + 0.25f, 0.1f});

  GameObject* detectorObject = GameObject::Create("targetDetector", body->transform());
  detectorObject->layer = Layer("Player");
  auto* sense = detectorObject->AddComponent<SphereCollider>();
  sense->SetRadius(layout::Number(tuning, "detectorRadius", 6));
  // A trigger, so the 6 m sphere senses others without pushing them or blocking the player.
  sense->SetIsTrigger(true);
  auto* detector = detectorObject->AddComponent<NearestEnemyDetector>();
  // Must name the layer that BuildRaidGuard gives the guards, or the detector finds none of them.
  detector->enemyLayer = LayerMask::GetMask({"Enemy"});

  GameObject* lineObject = GameObject::Create("activeLine", body->transform());
  auto* line = lineObject->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.35f;
  line->startColor = line->endColor = Color(1, 0.9f, 0.3f, 0.9f);
  line->textureName = "path_arrow";
  // Off to begin with; the path visualizer added below is given this line to draw with.
  line->SetEnabled(false);

  auto* player = body->AddComponent<PlayerCharacterController>();
  player->MovementSpeed = layout::Number(tuning, "movementSpeed", 6);
  // Reach for stealing, in metres like the weapon range above, but set apart from it.
  player->stealRange = layout::Number(tuning, "stealRange", 2.5f);
  player->GroundLayer = LayerMask::GetMask({"Ground"});
  player->targetDetector = detector;
  player->controller = controller;
  player->animator = animator;
  player->weaponsHandler = weapons;
  // The controller needs the pieces made above, and these assignments are its only link to them in
  // this function. A part added to the body later has to be handed over here as well.
  player->CurrentWeapon = weapon;
  const Json& knockback = layout::Member(tuning, "knockback");
  // The force and duration sit in a nested "knockback" section, and each falls back to the
  // controller's own value.
  player->hitKnockbackForce = layout::Number(knockback, "force", player->hitKnockbackForce);
  player->hitKnockbackDuration = layout::Number(knockback, "duration", player->hitKnockbackDuration);
  player->rigBuilder = aim;
  player->carryPoint = carry->transform();
  player->zone = base;

  auto* path = body->AddComponent<NavMeshPathVisualizer>();
  path->activeLine = line;
  return player;
}

}  // namespace rr
