/*
 * Browsing, buying and watching all act on PlayerSelectedNo and the stored preferences, and
 * UpdatePlayerUI redraws the texts and buttons from those alone. Start checks that the three lists
 * have equal length, because the other methods index RequiredAds and PlayerPrice with a position
 * in Players. A purchase fills the progress and sets the unlock key at once, while a video adds
 * one to the progress and sets the key on reaching the requirement. The ad callbacks sit in static
 * slots of AdmobAdsManager and reach this panel through a Ref.
 */
#include "game/frontend/player_selection_ui_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/pref_manager.h"

namespace rr {
namespace {

void ButtonClick() {
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->PlayRandom();
}

void SetShown(GameObject* g, bool shown) {
  if (g) g->SetActive(shown);
}

}  // namespace

std::string PlayerSelectionUIManager::GetUnlockKey(int index) { return PrefKeys::PlayerUnlocked(index); }
std::string PlayerSelectionUIManager::GetProgressKey(int index) { return PrefKeys::PlayerProgress(index); }

void PlayerSelectionUIManager::Start() {
  // An empty list has to stop here too: the clamp below would get an upper bound of -1, under its
  // lower bound of 0.
  if (RequiredAds.size() != Players.size() || PlayerPrice.size() != Players.size() || Players.empty()) {
    SetEnabled(false);
    return;
  }
  for (int i = 0; i < Count(); ++i) {
    // Brings the unlock key into line with progress that already meets the requirement. A
    // requirement of 0 unlocks on the first visit, since a missing progress reads as 0. The key is
    // only ever set here, so a character unlocked elsewhere stays unlocked.
    if (PlayerPrefs::GetInt(GetProgressKey(i), 0) >= RequiredAds[i]) PlayerPrefs::SetInt(GetUnlockKey(i), 1);
    SetShown(Players[i].get(), false);
  }
  // A stored index beyond the list is pulled back to the last character, for example 7 to 4 when
  // there are five, so that SwitchPlayer does not reject it.
  PlayerSelectedNo = std::clamp(PlayerPrefs::GetInt(PlayerData, 0), 0, Count() - 1);
  if (Button* video = RewardVideoBtn.get()) {
    video->onClick.RemoveAllListeners();
    video->onClick.AddListener(this, [this] { WatchVideoAd(); });
  }
  if (Button* buy = BuyBtn.get()) {
    buy->onClick.RemoveAllListeners();
    buy->onClick.AddListener(this, [this] { BuyPlayer(); });
  }
  SwitchPlayer(PlayerSelectedNo);
}

void PlayerSelectionUIManager::OnTapLeftRightBtn(int value) {
  if (!enabled()) return;
  ButtonClick();
  // With five characters, a step of -1 from 0 gives -1 and goes to 4, and a step of +1 from 4
  // gives 5 and goes to 0. Larger steps past an end also land on the first or last character, not
  // on a remainder.
  const int v = PlayerSelectedNo + value;
  if (v < 0)
    SwitchPlayer(Count() - 1);
  else
    SwitchPlayer(v < Count() ? v : 0);
}

void PlayerSelectionUIManager::SwitchPlayer(int index) {
  if (index < 0 || index >= Count()) return;
  ButtonClick();
  // Hiding every character first means the previous one need not be known, and also covers the
  // call from Start.
  for (const auto& p : Players) SetShown(p.get(), false);
  PlayerSelectedNo = index;
  SetShown(Players[index].get(), true);
  PlayerPrefs::SetInt(PlayerData, index);
  UpdatePlayerUI();
}

void PlayerSelectionUIManager::UpdatePlayerUI() {
  if (PlayerSelectedNo < 0 || PlayerSelectedNo >= Count()) return;
  const int progress = PlayerPrefs::GetInt(GetProgressKey(PlayerSelectedNo), 0);
  const bool unlocked = PlayerPrefs::GetInt(GetUnlockKey(PlayerSelectedNo), 0) == 1;
  if (Text* t = VideoCounterTxt.get()) t->text = std::to_string(progress) + "/" + std::to_string(RequiredAds[PlayerSelectedNo]);
  if (Text* t = PlayerPriceTxt.get()) t->text = PrefManager::FormatCoins(PlayerPrice[PlayerSelectedNo]);
  if (Button* b = SelectBtn.get()) b->gameObject()->SetActive(unlocked);
  if (Button* b = BuyBtn.get()) b->gameObject()->SetActive(!unlocked);
  if (Button* b = RewardVideoBtn.get()) b->gameObject()->SetActive(!unlocked);
}

void PlayerSelectionUIManager::BuyPlayer() {
  if (PlayerSelectedNo < 0 || PlayerSelectedNo >= Count()) return;
  ButtonClick();
  const int price = PlayerPrice[PlayerSelectedNo];
  // Coins equal to the price are enough: 500 coins buy a character that costs 500 and leave 0.
  if (PrefManager::Coins() < price) {
    SetShown(InsuficientPanel.get(), true);
    CancelInvoke("DisableTxT");  // a second tap keeps the notice for 2 s from then
    Invoke("DisableTxT", [this] { DisableTxT(); }, InsufficientSeconds);
    return;
  }
  PrefManager::AddCoins(-price, CoinCause::CharacterBought);
  PlayerPrefs::SetInt(GetUnlockKey(PlayerSelectedNo), 1);
  // The progress is filled as well, so a video for this character that pays out after the purchase
  // finds nothing left to add in OnRewarded.
  PlayerPrefs::SetInt(GetProgressKey(PlayerSelectedNo), RequiredAds[PlayerSelectedNo]);
  PlayerPrefs::Save();
  UpdatePlayerUI();
}

void PlayerSelectionUIManager::DisableTxT() { SetShown(InsuficientPanel.get(), false); }

void PlayerSelectionUIManager::WatchVideoAd() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  // One video at a time: a second request would overwrite the callbacks of the one still running.
  if (rewardInProgress || !ads) return;
  rewardInProgress = true;
  // One callback in the slot, for the character shown now, however the player browses while
  // the video plays. The close (or a video that never shows) frees the button again.
  const Ref<PlayerSelectionUIManager> self(this);
  AdmobAdsManager::NotifyReward = [self, index = PlayerSelectedNo] {
    if (PlayerSelectionUIManager* panel = self.get()) panel->OnRewarded(index);
  };
  AdmobAdsManager::NotifyRewardedAdClosed = [self] {
    if (PlayerSelectionUIManager* panel = self.get()) panel->rewardInProgress = false;
    AdmobAdsManager::NotifyRewardedAdClosed = nullptr;
  };
  // When no video is shown, the flag is released here instead of waiting for a close callback;
  // otherwise the button would stay dead.
  if (!ads->ShowRewardedAd()) {
    rewardInProgress = false;
    AdmobAdsManager::NotifyRewardedAdClosed = nullptr;
  }
}

void PlayerSelectionUIManager::OnRewarded(int index) {
  rewardInProgress = false;
  if (index < 0 || index >= Count()) return;
  const int progress = PlayerPrefs::GetInt(GetProgressKey(index), 0);
  // Emptied before the check below, so the slot is cleared even when the character needs no more
  // videos.
  AdmobAdsManager::NotifyReward = nullptr;
  if (progress >= RequiredAds[index]) return;
  PlayerPrefs::SetInt(GetProgressKey(index), progress + 1);
  // With 3 videos required and 2 stored, this reward writes 3 and unlocks; with 1 stored it writes
  // 2 and the character stays locked.
  if (progress + 1 >= RequiredAds[index]) PlayerPrefs::SetInt(GetUnlockKey(index), 1);
  PlayerPrefs::Save();
  // Redraws the character on show, which may differ from the rewarded index if the player has
  // browsed on.
  UpdatePlayerUI();
}

void PlayerSelectionUIManager::Describe(Inspector& in) const {
  in.Field("SelectBtn", SelectBtn);
  in.Field("RewardVideoBtn", RewardVideoBtn);
  in.Field("BuyBtn", BuyBtn);
  in.Field("VideoCounterTxt", VideoCounterTxt);
  in.Field("PlayerPriceTxt", PlayerPriceTxt);
  in.Field("InsuficientPanel", InsuficientPanel);
  in.Field("PlayerData", PlayerData);
  in.BeginArray("Players");
  for (const auto& p : Players) in.Field("", p);
  in.EndArray();
  in.BeginArray("RequiredAds");
  for (int n : RequiredAds) in.Field("", n);
  in.EndArray();
  in.BeginArray("PlayerPrice");
  for (int n : PlayerPrice) in.Field("", n);
  in.EndArray();
  in.Field("PlayerSelectedNo", PlayerSelectedNo);
  in.Field("rewardInProgress", rewardInProgress);
}

}  // namespace rr
