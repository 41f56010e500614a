#include "game/raid/combat/attack_collision_controller.h"

#include "engine/core/layer_mask.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

void AttackCollisionController::SetOwner(Behaviour* owner) {
  playerOwner.reset();
  if (auto* player = dynamic_cast<PlayerCharacterController*>(owner)) {
    playerOwner = player;
    hitLayers = LayerMask::GetMask({"Enemy"});
  }
}

void AttackCollisionController::Describe(Inspector& in) const {
  in.Field("AttackRange", AttackRange);
  in.Enum("attackType", ToString(attackType));
  in.Field("playerOwner", playerOwner);
  in.Field("hasHit", hasHit);
  in.Field("hitLayers", hitLayers);
}

}  // namespace rr
