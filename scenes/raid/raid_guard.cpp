/*
 * Builds a guard and, separately, the area it can patrol in front of a base. BuildRaidGuard puts
 * the body and the navigation agent on the root, the animated model, the weapon and the carry
 * point on children, and wires them into a BaseGuardController that Tune fills from the data.
 * Numbers come from the shared "guards" section, so all guards move and fight alike, while the
 * look passed in sets the rig, the weapon type and its colour. The patrol area isn't attached to
 * the guard here; it is returned to the caller.
 */
#include "scenes/raid/raid_guard.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/guards/animation_event_relay.h"
#include "game/raid/guards/base_guard_controller.h"
#include "scenes/common/props.h"
#include "scenes/raid/character_animator_controller.h"
#include "scenes/raid/raid_data.h"
#include "scenes/common/rig_look.h"

namespace rr {

namespace {

using layout::Json;

// Compares the name with ToString of each type, so the data must spell it exactly that way. An
// unknown name falls back to the wrench. A type added to the enum also has to be added to this
// list to be found.
AttackType WeaponOf(const std::string& name) {
  for (AttackType t : {AttackType::Punch, AttackType::Kick, AttackType::Bat, AttackType::Axe, AttackType::Shovel,
                       AttackType::Wrench})
    if (name == ToString(t)) return t;
  return AttackType::Wrench;
}

// Mostly passes the guard's current value as the fallback, so a missing key keeps the component's
// default.
void Tune(BaseGuardController& guard, const Json& t) {
  guard.waitTime = layout::Number(t, "waitTime", guard.waitTime);
  guard.visionRange = layout::Number(t, "visionRange", guard.visionRange);
  guard.attackRange = layout::Number(t, "attackRange", guard.attackRange);
  guard.stealRange = layout::Number(t, "stealRange", guard.stealRange);
  guard.returnTimeout = layout::Number(t, "returnTimeout", guard.returnTimeout);
  guard.patrolArriveDistance = layout::Number(t, "patrolArriveDistance", guard.patrolArriveDistance);
  guard.attackDeadBand = layout::Number(t, "attackDeadBand", guard.attackDeadBand);
  const float fast = layout::Number(t, "fastCarrySpeed", 28.28f);
  // The data gives a plain speed and the guard keeps its square, so it can be compared with a
  // squared length without a root: 28.28 becomes about 800.
  guard.fastCarrySpeedSqr = fast * fast;
  guard.stealApproachOffset = layout::Number(t, "stealApproachOffset", guard.stealApproachOffset);
  guard.chaseRepathDistance = layout::Number(t, "chaseRepathDistance", guard.chaseRepathDistance);
  const Json& knockback = layout::Member(t, "knockback");
  guard.knockbackForce = layout::Number(knockback, "force", guard.knockbackForce);
  guard.knockbackDuration = layout::Number(knockback, "duration", guard.knockbackDuration);
  // Stored under "knockback" as "lying", though the field has another name.
  guard.standUpDelay = layout::Number(knockback, "lying", guard.standUpDelay);
  // Both masks are fixed here and can't be changed from the data. "Player" must match the layer
  // that BuildRaidCharacter sets.
  guard.playerLayer = LayerMask::GetMask({"Player"});
  guard.knockbackBlockers = LayerMask::GetMask({"Default"});
}

const Json& Tuning() { return layout::Member(layout::RaidLayout(), "guards"); }

}  // namespace

// The base opens to the south; the offset is from its centre. The box only marks the area: its
// collider is off, so it takes part in no contact, trigger or query.
Collider* BuildGuardPatrolArea(const std::string& name, const HomeBaseZone& base, Transform& parent) {
  const Json& area = layout::Member(Tuning(), "patrolArea");
  GameObject* g = GameObject::Create(name + "PatrolArea", &parent);
  // The offset is added in world axes and isn't turned with the base, so the default of -8 in z
  // always means 8 m to the south.
  g->transform()->SetPosition(base.transform()->position() + layout::Vec3(area, "offset", {0, 1, -8}));
  auto* box = g->AddComponent<BoxCollider>();
  box->SetSize(layout::Vec3(area, "size", {10, 2, 5}));
  box->SetIsTrigger(true);
  box->SetEnabled(false);
  return box;
}

BaseGuardController* BuildRaidGuard(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                    const Json& look) {
  const Json& t = Tuning();
  const float height = layout::CapsuleHeight(t);
  const float radius = layout::CapsuleRadius(t);

  // Created without a parent, so the position and rotation passed in are the guard's own in the
  // world.
  GameObject* g = GameObject::Create(name);
  g->layer = LayerMask::NameToLayer("Enemy");
  g->tag = "Enemy";
  g->transform()->SetPositionAndRotation(position, rotation);
  // The body: a capsule that walks with the agent, blocks the player, meets shots and sets off
  // the bases' triggers, without taking part in the physics of stacked bodies.
  auto* body = g->AddComponent<CharacterController>();
  body->SetRadius(radius);
  body->SetHeight(height);
  // Raised by half the height so the guard's origin is at its feet, where the agent also needs it.
  body->SetCenter({0, height * 0.5f, 0});

  auto* agent = g->AddComponent<NavMeshAgent>();
  // The agent takes the same radius and height as the body. If they differed, paths could lead
  // through gaps that the capsule can't pass.
  agent->radius = radius;
  agent->height = height;
  agent->speed = layout::Number(t, "speed", 4);
  agent->acceleration = layout::Number(t, "acceleration", 12);
  agent->angularSpeed = layout::Number(t, "angularSpeed", 540);

  GameObject* model = GameObject::Create("Model", g->transform());
  auto* anim = model->AddComponent<Animator>();
  anim->SetRuntimeAnimatorController(CharacterAnimatorController());
  BuildRigLook(*model, layout::Member(look, "rig"), height);
  // Placed on the model beside the Animator, and not on the root where the guard controller is.
  model->AddComponent<AnimationEventRelay>();

  // The weapon hangs at the right hip; it is put away while the guard carries loot.
  const Json& w = layout::Member(t, "weapon");
  GameObject* weaponObject = GameObject::Create("Weapon", g->transform());
  weaponObject->transform()->SetLocalPosition({0.32f, 0.95f, 0.12f});
  // The club is centred 0.12 m below the weapon's origin and is 0.42 m long, so it hangs from
  // about 1.04 down to 0.62 m above the ground.
  props::Look("Club", weaponObject->transform(), PrimitiveType::Box, {0, -0.12f, 0}, {0.07f, 0.42f, 0.07f},
              layout::Colour(look, "weaponColor", Color::FromHex(0x8A8F99)));
  auto* weapon = weaponObject->AddComponent<AttackCollisionController>();
  // The reach is shared by all guards, whichever weapon type the look names on the next line.
  weapon->AttackRange = layout::Number(w, "range", 1.1f);
  weapon->attackType = WeaponOf(layout::String(look, "weapon", "Wrench"));

  GameObject* carry = GameObject::Create("carryPoint", g->transform());
  // The same placing as on the player: a quarter metre above the capsule, so it follows the height
  // in the data.
  carry->transform()->SetLocalPosition({0, height + 0.25f, 0.1f});

  auto* guard = g->AddComponent<BaseGuardController>();
  // Fills in the numbers and masks; the references to this guard's own parts are set just after,
  // as Tune knows nothing of them.
  Tune(*guard, t);
  guard->anim = anim;
  guard->CurrentWeapon = weapon;
  guard->carryPoint = carry->transform();
  return guard;
}

}  // namespace rr
