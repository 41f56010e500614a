#pragma once
// A character's melee weapon. Deliberately minimal until the combat rules are built: it holds
// the weapon's data and its owner, and a swing hits nothing yet (there is no hit test).
#include <cstdint>

#include "engine/core/component.h"
#include "game/foundation/gameplay_enums.h"

namespace rr {

class PlayerCharacterController;

class AttackCollisionController final : public Behaviour {
 public:
  float AttackRange = 100;              // radius of the hit sphere, world units
  AttackType attackType = AttackType::Bat;
  std::uint32_t hitLayers = 0;          // replaced by SetOwner

  // Empties both owners; a player character becomes the owner and the weapon then hits the
  // "Enemy" layer. Any other owner leaves the weapon unowned and the mask as it was.
  void SetOwner(Behaviour* owner);
  PlayerCharacterController* playerOwnerOrNull() const { return playerOwner.get(); }
  // Arms the weapon for another hit.
  void ResetHit() { hasHit = false; }
  bool hasHitThisSwing() const { return hasHit; }

  void OnEnable() override { hasHit = false; }
  void Describe(Inspector& in) const override;

 private:
  Ref<PlayerCharacterController> playerOwner;
  bool hasHit = false;
};

}  // namespace rr
