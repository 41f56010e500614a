#pragma once
// A character's melee weapons and guns; the unlock points pick entries by index.
#include <vector>

#include "engine/core/component.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/combat/gun_controller.h"

namespace rr {

class WeaponManager final : public Behaviour {
 public:
  std::vector<Ref<AttackCollisionController>> weapons;
  std::vector<Ref<GunController>> guns;

  void Describe(Inspector& in) const override {
    in.BeginArray("weapons");
    for (const auto& w : weapons) in.Field("", w);
    in.EndArray();
    in.BeginArray("guns");
    for (const auto& g : guns) in.Field("", g);
    in.EndArray();
  }
};

}  // namespace rr
