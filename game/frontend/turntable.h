#pragma once
// Turns its object steadily about the vertical axis: a character shown on the menu's stand.
#include "engine/core/component.h"

namespace rr {

class Turntable final : public Behaviour {
 public:
  float degreesPerSecond = 30;

  void Update() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
