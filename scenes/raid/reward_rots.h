#pragma once
// The rots on open ground that a video pays for (data/rot_catalogue.json, "rewardItems"),
// under "RewardRots".
namespace rr {

class Transform;

void BuildRewardRots(Transform& env);

}  // namespace rr
