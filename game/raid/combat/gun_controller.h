#pragma once
// The gun a player character may unlock. A trigger pull plays "Fire" on the upper-body layer
// and the shot leaves fireDelay seconds later, towards the orbit camera's aim point; pulls
// closer together than fireDelay are ignored. The shot is a BulletProjectile instance whose
// rigid body is sent along the aim at speed.
#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"

namespace rr {

class Animator;

class GunController final : public Behaviour {
 public:
  Ref<Transform> firePoint;   // the muzzle
  Ref<Animator> animator;     // the character's, given by the gun unlock
  Prefab BulletProjectile;    // a root with a Rigidbody and, usually, a ProjectileEffect
  float fireDelay = 0.2f;     // seconds from a pull to the shot, and between pulls
  float speed = 100;          // projectile speed, world units per second

  // Pulls the trigger; ignored until the previous shot's delay has run out.
  void TryShoot();
  bool FireRequested() const { return fireRequested; }

  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  void Shoot();

  float delayedShootTime = 0;
  bool fireRequested = false;
};

}  // namespace rr
