/*
 * Builds a rot for each "rewardItems" entry whose id FindRot knows; others are skipped without
 * using up a number, so the object names run on without gaps.
 */
#include "scenes/raid/reward_rots.h"

#include "engine/core/game_object.h"
#include "scenes/raid/raid_data.h"
#include "scenes/raid/rot_prefab.h"

namespace rr {

void BuildRewardRots(Transform& env) {
  GameObject* root = GameObject::Create("RewardRots", &env);
  int n = 0;
  for (const layout::Json& e : layout::Member(layout::RotCatalogueData(), "rewardItems"))
    if (const RotKind* kind = FindRot(layout::String(e, "rot", "")))
      BuildRot(*kind, "RewardRot" + std::to_string(n++), root->transform(), layout::Vec3(e, "position", Vec3::zero),
               ItemAcquisitionType::Reward);
}

}  // namespace rr
