#pragma once
// The daily reward panel: the row of day slots, a claim button (free once a UTC day, then for
// a video, each claim moving to the next slot) with a video icon while a claim needs one, and
// a back button. A granted claim plays a reward sound, is credited and saved at once, and its
// coins fly from the slot to the counter; the buttons rest until they land, or until a video
// ends without paying.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "game/frontend/daily_reward_manager.h"

namespace rr {

class Button;
class Image;
class RewardSlot;

class DailyRewardUIManager final : public Behaviour {
 public:
  std::vector<Ref<RewardSlot>> rewardSlots;  // day order; the first is DAY 1
  Ref<Button> claimButton;
  Ref<Button> backButton;
  Ref<Image> adIcon;

  const std::optional<DailyRewardManager>& manager() const { return rewardManager; }

  void OnEnable() override;
  void Describe(Inspector& in) const override;

 private:
  void RefreshUI();
  void OnClaimClicked();
  void GrantCoins(int coins, int day);
  void SetButtonsInteractable(bool on);

  std::optional<DailyRewardManager> rewardManager;
  bool granting_ = false;  // coins of a claim are flying
};

}  // namespace rr
