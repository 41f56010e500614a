#pragma once
// The gun a player character may unlock. Deliberately minimal until the gun is built: it holds
// the gun's settings only and cannot fire yet.
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace rr {

class Animator;

class GunController final : public Behaviour {
 public:
  Ref<Transform> firePoint;
  Ref<Animator> animator;
  float fireDelay = 0.2f;  // seconds from a pull to the shot, and between pulls
  float speed = 100;       // projectile speed, world units per second

  void Describe(Inspector& in) const override {
    in.Field("firePoint", firePoint);
    in.Field("animator", animator);
    in.Field("fireDelay", fireDelay);
    in.Field("speed", speed);
  }
};

}  // namespace rr
