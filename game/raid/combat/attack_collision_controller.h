#pragma once
// A character's melee weapon. When the owner's attack animation reaches its blow, the owner
// calls PerformAttack: a sphere in front of the owner is tested and at most one opponent is hit
// per swing. A swing is armed (hasHit clear) when the weapon is enabled and after ResetHit; a
// hit spends it, a miss leaves it armed.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "game/foundation/gameplay_enums.h"

namespace rr {

class BaseGuardController;
class Collider;
class PlayerCharacterController;
class Transform;

class AttackCollisionController final : public Behaviour {
 public:
  float AttackRange = 100;              // radius of the hit sphere, world units
  AttackType attackType = AttackType::Bat;
  std::uint32_t hitLayers = 0;          // replaced by SetOwner

  // Empties both owners; a player character becomes the owner and the weapon then hits the
  // "Enemy" layer, a guard becomes the owner and it hits the "Player" layer. Any other owner
  // leaves the weapon unowned and the mask as it was.
  void SetOwner(Behaviour* owner);
  // The blow: hits the first opponent in the sphere at the owner's position + forward × 0.4.
  // A guard's weapon hits only that guard's targetPlayer; a player's weapon only guards.
  void PerformAttack();
  // Arms the weapon for another hit.
  void ResetHit() { hasHit = false; }
  bool HasHit() const { return hasHit; }
  PlayerCharacterController* PlayerOwner() const;
  BaseGuardController* EnemyOwner() const;

  void OnEnable() override { hasHit = false; }
  void Describe(Inspector& in) const override;

 private:
  Transform* Reference() const;
  bool IsOwnersCollider(const Collider& c) const;
  bool TryHitForGuard(BaseGuardController& guard, Collider& c, const Vector3& centre, bool& stop);
  bool TryHitForPlayer(Collider& c, const Vector3& centre);

  Ref<BaseGuardController> enemyOwner;
  Ref<PlayerCharacterController> playerOwner;
  bool hasHit = false;
  std::vector<Collider*> overlaps;  // the hit test's storage, empty between blows
};

}  // namespace rr
