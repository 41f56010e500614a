/*
 * Fills in one day's texts and picks its look by comparing its index with the current day.
 */
#include "game/frontend/reward_slot.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/foundation/pref_manager.h"

namespace rr {

void RewardSlot::Show(int index, int currentDay) {
  if (Text* t = dayText.get()) t->text = "DAY " + std::to_string(index + 1);
  if (Text* t = coinAmountText.get()) t->text = PrefManager::FormatCoins(rewardCoins);
  // The three tests exclude each other, so one look is on at a time. With currentDay 2, slots 0
  // and 1 are claimed, slot 2 is today's and slot 3 is locked.
  if (GameObject* g = ClaimedState.get()) g->SetActive(index < currentDay);
  if (GameObject* g = TodayState.get()) g->SetActive(index == currentDay);
  if (GameObject* g = LockedState.get()) g->SetActive(index > currentDay);
}

void RewardSlot::Describe(Inspector& in) const {
  in.Field("dayText", dayText);
  in.Field("coinAmountText", coinAmountText);
  in.Field("ClaimedState", ClaimedState);
  in.Field("LockedState", LockedState);
  in.Field("TodayState", TodayState);
  in.Field("rewardCoins", rewardCoins);
}

}  // namespace rr
