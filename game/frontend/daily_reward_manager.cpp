/*
 * Works out the daily reward state from two stored preferences on each call, keeping just the slot
 * count in the object. Both kinds of claim advance the slot, but only the free one writes the
 * date.
 */
#include "game/frontend/daily_reward_manager.h"

#include "engine/platform/player_prefs.h"
#include "engine/platform/wall_clock.h"

namespace rr {

DailyRewardManager::DailyRewardManager(int totalDays) : totalDays_(totalDays) {}

std::string DailyRewardManager::Today() { return WallClock::FormatDate(WallClock::Now()); }

int DailyRewardManager::CurrentDay() const {
  if (totalDays_ <= 0) return 0;
  // The remainder keeps the sign of a negative stored value: -1 with 7 slots gives -1, which the
  // next line turns into 6.
  const int d = PlayerPrefs::GetInt(KEY_CURRENT_DAY, 0) % totalDays_;
  return d < 0 ? d + totalDays_ : d;
}

bool DailyRewardManager::HasClaimedToday() const {
  const auto last = WallClock::ParseDate(PlayerPrefs::GetString(KEY_LAST_CLAIM_DATE, ""));
  const auto today = WallClock::ParseDate(Today());
  return last && today && *last >= *today;
}

void DailyRewardManager::AdvanceDay() {
  const int next = CurrentDay() + 1;
  PlayerPrefs::SetInt(KEY_CURRENT_DAY, next < totalDays_ ? next : 0);
}

void DailyRewardManager::ClaimFree() {
  if (HasClaimedToday()) return;
  AdvanceDay();
  PlayerPrefs::SetString(KEY_LAST_CLAIM_DATE, Today());
  PlayerPrefs::Save();
}

// Not flushed here; the reward panel's GrantCoins saves right after it.
void DailyRewardManager::ClaimAd() { AdvanceDay(); }

}  // namespace rr
