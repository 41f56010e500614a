#pragma once
// The factory's trust in the gate, shown as a meter: it starts full each play-through, falls
// when a thief is let pass and may then, at 20 or less, call a police raid by itself.
#include <cstdint>

#include "engine/core/component.h"

namespace rr {
class Slider;
}

namespace rr::checkpoint {

class TrustMeterManager final : public Behaviour {
 public:
  static constexpr std::int32_t RaidThreshold = 20;

  Ref<Slider> trustSlider;  // optional; value trust / maxTrust
  std::int32_t maxTrust = 100;
  std::int32_t trust = 100;
  std::int32_t trustLossPerThief = 10;  // the worker sets 10 or 20 before each escape
  std::int32_t trustGainPerCatch = 5;

  void ThiefEscaped();
  void ThiefCaught();

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  void UpdateUI();
};

}  // namespace rr::checkpoint
