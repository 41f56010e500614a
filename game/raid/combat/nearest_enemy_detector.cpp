/*
 * The trigger callbacks keep the list of transforms in range, and Update turns it into one target
 * per frame. Both callbacks use the same layer test, so what one adds the other can remove.
 */
#include "game/raid/combat/nearest_enemy_detector.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace rr {

bool NearestEnemyDetector::OnEnemyLayer(const Collider& other) const {
  const int layer = other.gameObject()->layer;
  // The range check comes first because shifting a 32-bit value by a negative count or by 32 or
  // more is undefined. Layer 6 tests bit 64.
  return layer >= 0 && layer < 32 && (enemyLayer & (1u << layer)) != 0;
}

void NearestEnemyDetector::OnTriggerEnter(Collider& other) {
  if (!OnEnemyLayer(other)) return;
  Transform* t = other.transform();
  // A transform is listed once, so a single exit clears it.
  if (std::find(nearbyEnemies.begin(), nearbyEnemies.end(), t) == nearbyEnemies.end()) nearbyEnemies.emplace_back(t);
}

void NearestEnemyDetector::OnTriggerExit(Collider& other) {
  if (!OnEnemyLayer(other)) return;
  Transform* t = other.transform();
  std::erase_if(nearbyEnemies, [t](const Ref<Transform>& e) { return e == t; });
}

void NearestEnemyDetector::Update() {
  // Must precede the loop, which dereferences the entries without a check.
  std::erase_if(nearbyEnemies, [](const Ref<Transform>& e) { return !e; });
  const Vector3 here = transform()->position();
  Transform* nearest = nullptr;
  float best = 0;
  for (const Ref<Transform>& e : nearbyEnemies) {
    Transform* t = e.get();
    const float d = SqrMagnitude(t->position() - here);
    // Squared distances sort like real ones. A tie keeps the one listed earlier, and an empty list
    // leaves the target null.
    if (!nearest || d < best) {
      nearest = t;
      best = d;
    }
  }
  currentTarget = nearest;
}

void NearestEnemyDetector::Describe(Inspector& in) const {
  in.Field("enemyLayer", enemyLayer);
  in.BeginArray("nearbyEnemies");
  for (const auto& e : nearbyEnemies) in.Field("", e);
  in.EndArray();
  in.Field("CurrentTarget", currentTarget);
}

}  // namespace rr
