#pragma once
// Anything a weapon can hit.
#include "engine/math/vector.h"
#include "game/foundation/gameplay_enums.h"

namespace rr {

class IImpactReceiver {
 public:
  virtual ~IImpactReceiver() = default;
  // hitPoint in world space; hitDirection points from the attacker's swing centre towards the
  // receiver, length 1, or zero when the two points coincide.
  virtual void TakeHit(AttackType attackType, const Vector3& hitPoint, const Vector3& hitDirection) = 0;
};

}  // namespace rr
