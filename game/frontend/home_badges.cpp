/*
 * Shows or hides the two home badges from stored preferences alone, without asking the panels they
 * point to. A named repeating call polls the state while the component is enabled and is cancelled
 * by the same name when it is disabled.
 */
#include "game/frontend/home_badges.h"

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "game/foundation/pref_keys.h"
#include "game/frontend/daily_reward_manager.h"

namespace rr {

void HomeBadges::OnEnable() {
  Refresh();
  InvokeRepeating("Refresh", [this] { Refresh(); }, RefreshSeconds, RefreshSeconds);
}

void HomeBadges::OnDisable() { CancelInvoke("Refresh"); }

void HomeBadges::Refresh() {
  // The claim rules do not depend on the number of slots.
  if (GameObject* g = dailyRewardBadge.get()) g->SetActive(DailyRewardManager(1).CanClaimFree());
  // An absent key reads as 1, so a new player sees the badge.
  if (GameObject* g = wheelBadge.get()) g->SetActive(PlayerPrefs::GetInt(PrefKeys::HasFreeSpin, 1) == 1);
}

void HomeBadges::Describe(Inspector& in) const {
  in.Field("dailyRewardBadge", dailyRewardBadge);
  in.Field("wheelBadge", wheelBadge);
}

}  // namespace rr
