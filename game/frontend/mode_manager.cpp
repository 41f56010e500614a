/*
 * Derives the lock from the stored count of watched videos on every read, so no separate locked
 * flag can fall out of step with it. The watch button puts a callback into the ad manager's shared
 * reward slot and asks for a video. When the reward arrives, the callback raises the count,
 * flushes it, redraws and empties the slot. Enabling redraws as well, which picks up a count
 * raised through another lock with the same key.
 */
#include "game/frontend/mode_manager.h"

#include "engine/core/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"

namespace rr {

void ModeManager::Start() {
  if (Button* watch = watchAdButton.get()) {
    watch->onClick.RemoveAllListeners();
    watch->onClick.AddListener(this, [this] { WatchRewardAd(); });
  }
}

void ModeManager::OnEnable() { RefreshUI(); }

// A missing key counts as 0. With requiredVideos at 3, counts 0 to 2 lock and 3 opens.
bool ModeManager::IsLocked() const { return PlayerPrefs::GetInt(WATCHED_KEY, 0) < requiredVideos; }

void ModeManager::RefreshUI() {
  const int watched = PlayerPrefs::GetInt(WATCHED_KEY, 0);
  const bool locked = watched < requiredVideos;
  if (GameObject* lock = lockObject.get()) lock->SetActive(locked);
  if (Button* watch = watchAdButton.get()) watch->gameObject()->SetActive(locked);
  if (Text* text = progressText.get()) {
    text->gameObject()->SetActive(locked);
    if (locked) text->text = std::to_string(watched) + "/" + std::to_string(requiredVideos);
  }
  if (Button* choice = ModeButton.get()) choice->interactable = !locked;
}

void ModeManager::WatchRewardAd() {
  // The slot is filled first, replacing whatever was there, so this lock alone is paid.
  AdmobAdsManager::NotifyReward = [lock = Ref<ModeManager>(this)] {
    if (ModeManager* self = lock.get()) self->OnRewardSuccess();
  };
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowRewardedAd();
}

void ModeManager::OnRewardSuccess() {
  PlayerPrefs::SetInt(WATCHED_KEY, PlayerPrefs::GetInt(WATCHED_KEY, 0) + 1);
  PlayerPrefs::Save();
  RefreshUI();
  // Emptied so that a later reward cannot count toward this lock again.
  AdmobAdsManager::NotifyReward = nullptr;
}

void ModeManager::Describe(Inspector& in) const {
  in.Field("lockObject", lockObject);
  in.Field("ModeButton", ModeButton);
  in.Field("watchAdButton", watchAdButton);
  in.Field("progressText", progressText);
  in.Field("requiredVideos", requiredVideos);
  in.Field("WATCHED_KEY", WATCHED_KEY);
  in.Field("watched", PlayerPrefs::GetInt(WATCHED_KEY, 0));
  in.Field("locked", IsLocked());
}

}  // namespace rr
