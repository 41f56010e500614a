/*
 * Keeps the aim weight within bounds and reports the rig's state.
 */
#include "engine/animation/aim_rig.h"

#include <algorithm>
#include <cmath>

namespace rr {

// NaN is caught first because std::clamp would hand it back.
void AimRig::SetWeight(float weight) { weight_ = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f); }

void AimRig::Describe(Inspector& out) const {
  out.Field("enabled", enabled());
  out.Field("weight", weight_);
  out.Field("target", target);
}

}  // namespace rr
