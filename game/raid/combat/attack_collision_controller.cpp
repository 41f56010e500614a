/*
 * SetOwner decides which side the weapon fights for, and the other methods read that from
 * whichever owner reference is set. PerformAttack collects the colliders in the sphere, skips the
 * owner's own, and hands the rest one by one to the test for that side until one reports a hit.
 * The hit sets hasHit, which turns further calls away until the weapon is armed again.
 */
#include "game/raid/combat/attack_collision_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/i_impact_receiver.h"
#include "game/raid/guards/base_guard_controller.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace {
constexpr float kReach = 0.4f;  // the sphere's centre sits this far in front of the owner
}

void AttackCollisionController::SetOwner(Behaviour* owner) {
  // Both are cleared first so that at most one owner is set afterwards; a null owner fails both
  // casts and just leaves the weapon unowned.
  playerOwner.reset();
  enemyOwner.reset();
  if (auto* player = dynamic_cast<PlayerCharacterController*>(owner)) {
    playerOwner = player;
    hitLayers = LayerMask::GetMask({"Enemy"});
  } else if (auto* guard = dynamic_cast<BaseGuardController*>(owner)) {
    enemyOwner = guard;
    hitLayers = LayerMask::GetMask({"Player"});
  }
}

PlayerCharacterController* AttackCollisionController::PlayerOwner() const { return playerOwner.get(); }
BaseGuardController* AttackCollisionController::EnemyOwner() const { return enemyOwner.get(); }

Transform* AttackCollisionController::Reference() const {
  if (PlayerCharacterController* p = playerOwner.get()) return p->transform();
  if (BaseGuardController* g = enemyOwner.get()) return g->transform();
  // An unowned weapon measures from the root of its own hierarchy.
  return transform()->root();
}

bool AttackCollisionController::IsOwnersCollider(const Collider& c) const {
  // Comparing roots covers the owner's whole hierarchy, including colliders on limbs or on the
  // weapon itself.
  Transform* root = c.transform()->root();
  if (PlayerCharacterController* p = playerOwner.get(); p && root == p->transform()->root()) return true;
  if (BaseGuardController* g = enemyOwner.get(); g && root == g->transform()->root()) return true;
  return false;
}

void AttackCollisionController::PerformAttack() {
  if (hasHit) return;
  const Transform* reference = Reference();
  const Vector3 centre = reference->position() + reference->forward() * kReach;

  Physics::OverlapSphere(centre, AttackRange, overlaps, hitLayers);
  bool hit = false;
  for (Collider* c : overlaps) {
    if (!c || IsOwnersCollider(*c)) continue;
    if (BaseGuardController* guard = enemyOwner.get()) {
      bool stop = false;
      hit = TryHitForGuard(*guard, *c, centre, stop);
      if (hit || stop) break;
    } else if (playerOwner) {
      hit = TryHitForPlayer(*c, centre);
      if (hit) break;
    }
  }
  // The vector is kept for its storage, but its raw collider pointers must not outlive this blow.
  overlaps.clear();

  if (!hit) return;  // a miss leaves the swing armed
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->Play(sfx->Hit);
  hasHit = true;
}

// A guard's weapon only ever hits the character that guard is after.
bool AttackCollisionController::TryHitForGuard(BaseGuardController& guard, Collider& c, const Vector3& centre, bool& stop) {
  Transform* target = guard.targetPlayer.get();
  if (!target) {
    stop = true;
    return false;
  }
  // The collider must sit on the target's own object; one on a child of the target does not match,
  // and the search goes on.
  if (c.transform() != target) return false;
  // Set before the receiver check: the target has been found, so the search ends even if it cannot
  // take the hit.
  stop = true;
  auto* receiver = c.gameObject()->GetComponent<IImpactReceiver>();
  if (!receiver) return false;
  // The contact is the collider's point closest to the sphere's centre, and the direction runs
  // from that centre to the struck object, away from the attacker's reach.
  receiver->TakeHit(attackType, c.ClosestPoint(centre), Normalized(c.transform()->position() - centre));
  return true;
}

bool AttackCollisionController::TryHitForPlayer(Collider& c, const Vector3& centre) {
  auto* guard = c.gameObject()->GetComponent<BaseGuardController>();
  if (!guard) return false;
  guard->TakeHit(attackType, c.ClosestPoint(centre), Normalized(c.transform()->position() - centre));
  return true;
}

void AttackCollisionController::Describe(Inspector& in) const {
  in.Field("AttackRange", AttackRange);
  in.Enum("attackType", ToString(attackType));
  in.Field("enemyOwner", enemyOwner);
  in.Field("playerOwner", playerOwner);
  in.Field("hasHit", hasHit);
  in.Field("hitLayers", hitLayers);
}

}  // namespace rr
