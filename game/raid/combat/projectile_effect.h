#pragma once
// A shot in flight: a glowing slug on a rigid body with a trail behind it. The first thing it
// touches ends the flight (a sweep along each physics step's motion, so a fast shot cannot pass
// through a thin body): a guard takes a hit, the impact effect bursts at the contact point, and
// the slug removes itself. The trail is left to fade and removed trailLifetime seconds later,
// the impact impactLifetime seconds later. A shot that meets nothing is removed after maxLifetime.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace rr {

class Collider;

class ProjectileEffect final : public Behaviour {
 public:
  Ref<GameObject> trail;       // flight effects under the slug; detached at the impact
  Prefab impactEffect;         // spawned at the contact point
  float radius = 0.1f;         // of the sweep, world units
  std::uint32_t hitLayers = 0xFFFFFFFFu;
  float trailLifetime = 3;     // seconds after the impact
  float impactLifetime = 5;
  float maxLifetime = 5;       // seconds of flight

  // Colliders under root (the shooter) are never hit and do not block the shot.
  void IgnoreShooter(Transform& root);
  bool HasCollided() const { return hasCollided; }

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(Collision& collision) override;
  void Describe(Inspector& in) const override;

 private:
  void Impact(Collider& other, const Vector3& point);
  bool IsShooters(const Collider& c) const;

  Ref<Transform> shooter;
  bool hasCollided = false;
};

}  // namespace rr
