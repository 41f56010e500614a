#pragma once
// Advances every enabled animator of the world once per frame (frame step 8), in the order
// they were enabled. Animators register themselves; game code never calls this.
#include <cstddef>
#include <vector>

#include "engine/core/world_system.h"

namespace rr {

class Animator;
class World;

class AnimationSystem : public WorldSystem {
 public:
  explicit AnimationSystem(World& world);

  void OnAnimate(float deltaTime) override;

  void Register(Animator* animator);
  void Unregister(Animator* animator);
  std::size_t animatorCount() const;

 private:
  World& world_;
  std::vector<Animator*> animators_;  // null where one left during a pass
  bool needsCompaction_ = false;
};

}  // namespace rr
