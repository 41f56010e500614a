#pragma once
// An upper-body aiming rig: how strongly the renderer turns the arms and head towards the
// target, from 0 (the animation alone) to 1 (fully aimed).
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace rr {

class AimRig : public Component {
 public:
  float weight() const { return weight_; }
  void SetWeight(float weight);  // clamped to 0..1; NaN reads as 0; a new rig weighs 1

  Ref<Transform> target;  // empty: aim along the body's forward direction

  void Describe(Inspector& out) const override;

 private:
  float weight_ = 1;
};

}  // namespace rr
