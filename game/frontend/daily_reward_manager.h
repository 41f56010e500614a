#pragma once
// The daily reward's rules over its two stored values: the next slot of a cycle of totalDays
// ("DailyReward_CurrentDay") and the UTC date of the last free claim
// ("DailyReward_LastClaimDate", "yyyy-MM-dd"). One free claim a UTC calendar day; further
// claims (for a video) only move to the next slot. A plain object, made afresh per panel visit.
//
// A free claim needs today to be later than the stored date, so setting the clock back gives
// none; a stored date in the future counts as today's, one that is not a date as none.
#include <string>

namespace rr {

class DailyRewardManager {
 public:
  static constexpr const char* KEY_LAST_CLAIM_DATE = "DailyReward_LastClaimDate";
  static constexpr const char* KEY_CURRENT_DAY = "DailyReward_CurrentDay";

  explicit DailyRewardManager(int totalDays);

  int totalDays() const { return totalDays_; }
  // The next slot, wrapped into 0..totalDays-1 whatever is stored (0 with no slots).
  int CurrentDay() const;
  bool HasClaimedToday() const;
  bool CanClaimFree() const { return !HasClaimedToday(); }
  // The free claim: the next slot and today's date, flushed. Nothing when claimed today.
  void ClaimFree();
  // A claim for a video: the next slot only.
  void ClaimAd();

  // Today's UTC date, "yyyy-MM-dd", from the wall clock.
  static std::string Today();

 private:
  void AdvanceDay();
  int totalDays_;
};

}  // namespace rr
