/*
 * Runs the daily reward panel from a tap on the claim button to the landing of the coins. OnEnable
 * makes fresh claim rules for the current number of slots and draws the row. A tap reads the slot
 * and its coins, then either claims for free at once or waits for a rewarded video. Both ways end
 * in GrantCoins, which credits and saves before the animation starts. The buttons are disabled
 * from the tap on, and the landing callback redraws the panel and enables them again.
 */
#include "game/frontend/daily_reward_ui_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/pref_manager.h"
#include "game/frontend/reward_slot.h"

namespace rr {

void DailyRewardUIManager::OnEnable() {
  rewardManager.emplace(static_cast<int>(rewardSlots.size()));
  RefreshUI();
  if (Button* claim = claimButton.get()) {
    // OnEnable runs on each showing of the panel; without this, the listeners would pile up and
    // one tap would claim several times.
    claim->onClick.RemoveAllListeners();
    claim->onClick.AddListener(this, [this] { OnClaimClicked(); });
  }
}

void DailyRewardUIManager::RefreshUI() {
  if (!rewardManager) return;
  const int day = rewardManager->CurrentDay();
  for (int i = 0; i < static_cast<int>(rewardSlots.size()); ++i)
    if (RewardSlot* slot = rewardSlots[i].get()) slot->Show(i, day);
  if (Image* icon = adIcon.get()) icon->gameObject()->SetActive(rewardManager->HasClaimedToday());
}

void DailyRewardUIManager::SetButtonsInteractable(bool on) {
  if (Button* b = claimButton.get()) b->interactable = on;
  if (Button* b = backButton.get()) b->interactable = on;
}

void DailyRewardUIManager::OnClaimClicked() {
  if (!rewardManager || rewardSlots.empty()) return;
  // Day and coins are read before the claim, because claiming moves CurrentDay on to the next
  // slot.
  const int day = rewardManager->CurrentDay();
  RewardSlot* slot = rewardSlots[day].get();
  const int coins = slot ? slot->rewardCoins : 0;
  SetButtonsInteractable(false);
  if (rewardManager->CanClaimFree()) {
    rewardManager->ClaimFree();
    GrantCoins(coins, day);
    return;
  }
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  const Ref<DailyRewardUIManager> self(this);
  // The slot is filled before the video is asked for, replacing whatever was there.
  AdmobAdsManager::NotifyReward = [self, coins, day] {
    AdmobAdsManager::NotifyReward = nullptr;
    DailyRewardUIManager* panel = self.get();
    if (!panel || !panel->rewardManager) return;
    panel->rewardManager->ClaimAd();
    panel->GrantCoins(coins, day);
  };
  AdmobAdsManager::NotifyRewardedAdClosed = [self] {
    AdmobAdsManager::NotifyRewardedAdClosed = nullptr;
    if (DailyRewardUIManager* panel = self.get(); panel && !panel->granting_) panel->SetButtonsInteractable(true);
  };
  if (!ads || !ads->ShowRewardedAd()) {
    AdmobAdsManager::NotifyRewardedAdClosed = nullptr;
    // No video started, so the panel must be usable again at once.
    SetButtonsInteractable(true);
  }
}

void DailyRewardUIManager::GrantCoins(int coins, int day) {
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->PlayRandomSound();
  // Credited and saved now: a player who quits while the coins fly keeps them.
  PrefManager::AddCoins(coins, CoinCause::DailyReward);
  // Also flushes the slot that ClaimAd moved without saving.
  PrefManager::Save();
  // Tells the video's close handler to leave the buttons disabled while the coins are still
  // flying.
  granting_ = true;
  const Ref<DailyRewardUIManager> self(this);
  // The row is redrawn here and not at the credit, so the next day is not marked until the coins
  // have landed.
  auto landed = [self] {
    DailyRewardUIManager* panel = self.get();
    if (!panel) return;
    panel->granting_ = false;
    panel->RefreshUI();
    panel->SetButtonsInteractable(true);
  };
  CashCoinSpawner* spawner = CashCoinSpawner::Instance();
  // The day was read at the tap, and a video may have played since, so the index is checked
  // against the list again.
  RewardSlot* slot = day < static_cast<int>(rewardSlots.size()) ? rewardSlots[day].get() : nullptr;
  if (!spawner || coins <= 0) {
    landed();  // nothing to fly: the panel is ready at once
    return;
  }
  // If the slot is gone by now, the coins start from the origin.
  const Vector3 from = slot ? slot->transform()->localPosition() : Vector3(0.0f);
  spawner->StartSpawning(from, coins, landed);
}

void DailyRewardUIManager::Describe(Inspector& in) const {
  in.BeginArray("rewardSlots");
  for (const auto& s : rewardSlots) in.Field("", s);
  in.EndArray();
  in.Field("claimButton", claimButton);
  in.Field("backButton", backButton);
  in.Field("adIcon", adIcon);
  // The rules object does not exist until the panel is first enabled, so the whole section is left
  // out before that.
  if (rewardManager) {
    in.BeginObject("rewardManager");
    in.Field("totalDays", rewardManager->totalDays());
    in.Field("CurrentDay", rewardManager->CurrentDay());
    in.Field("HasClaimedToday", rewardManager->HasClaimedToday());
    in.Field("LastClaimDate", PlayerPrefs::GetString(DailyRewardManager::KEY_LAST_CLAIM_DATE, ""));
    in.EndObject();
  }
}

}  // namespace rr
