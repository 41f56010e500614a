#pragma once
// Look only: walks a person's legs at its agent's speed and holds its arms out while its hand
// slot holds something, so the rig shows what the route logic does. Agents added later (a
// prisoner's) are found once they exist.
#include "engine/core/component.h"

namespace rr {
class Animator;
class NavMeshAgent;
}  // namespace rr

namespace rr::checkpoint {

class WalkerPose final : public Behaviour {
 public:
  Ref<Transform> hand;  // optional

  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  Ref<Animator> animator_;
  Ref<NavMeshAgent> agent_;
  bool searched_ = false;
};

}  // namespace rr::checkpoint
