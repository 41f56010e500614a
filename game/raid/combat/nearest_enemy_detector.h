#pragma once
// The trigger volume around the player that tracks nearby guards for aiming blows. Deliberately
// minimal until the combat rules are built: it holds its data and tracks nothing yet.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace rr {

class NearestEnemyDetector final : public Behaviour {
 public:
  std::uint32_t enemyLayer = 0;
  std::vector<Ref<Transform>> nearbyEnemies;

  // The nearest tracked guard, or null; null until the tracking is built.
  Transform* CurrentTarget() const { return currentTarget.get(); }

  void Describe(Inspector& in) const override {
    in.Field("enemyLayer", enemyLayer);
    in.BeginArray("nearbyEnemies");
    for (const auto& e : nearbyEnemies) in.Field("", e);
    in.EndArray();
    in.Field("currentTarget", currentTarget);
  }

 private:
  Ref<Transform> currentTarget;
};

}  // namespace rr
