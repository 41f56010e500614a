#pragma once
// The trigger volume around the player that tracks the guards inside it, so the player's blows
// turn towards the nearest one. Colliders on enemyLayer are listed as they enter and dropped as
// they leave; each frame the nearest listed one becomes CurrentTarget. A destroyed guard reads
// empty and is dropped from the list.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace rr {

class NearestEnemyDetector final : public Behaviour {
 public:
  std::uint32_t enemyLayer = 0;
  std::vector<Ref<Transform>> nearbyEnemies;

  // The nearest tracked guard as of this frame, or null.
  Transform* CurrentTarget() const { return currentTarget.get(); }

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(Inspector& in) const override;

 private:
  bool OnEnemyLayer(const Collider& other) const;

  Ref<Transform> currentTarget;
};

}  // namespace rr
