#pragma once
// One day of the daily reward panel: its label, its coin amount and three looks (already
// claimed in this cycle, the next to claim, still to come).
#include "engine/core/component.h"

namespace rr {

class Text;

class RewardSlot final : public Behaviour {
 public:
  Ref<Text> dayText;
  Ref<Text> coinAmountText;
  Ref<GameObject> ClaimedState;
  Ref<GameObject> LockedState;
  Ref<GameObject> TodayState;
  int rewardCoins = 100;

  // Slot index (0 is "DAY 1") against the next slot to claim.
  void Show(int index, int currentDay);

  void Describe(Inspector& in) const override;
};

}  // namespace rr
