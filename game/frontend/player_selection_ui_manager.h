#pragma once
// The menu's character panel: browse the characters with left and right (wrapping round), see
// each one's state, and select an unlocked one, or unlock a locked one for coins or for its
// number of rewarded videos. The unlock keys are the raid's character pads' keys, so a
// character unlocked in either place is unlocked in both; the browsed index is stored under
// PlayerData, which the raid reads to start with that character.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace rr {

class Button;
class Text;

class PlayerSelectionUIManager final : public Behaviour {
 public:
  static constexpr float InsufficientSeconds = 2;

  Ref<Button> SelectBtn;        // wired in the scene
  Ref<Button> RewardVideoBtn;
  Ref<Button> BuyBtn;
  Ref<Text> VideoCounterTxt;    // "watched/required"
  Ref<Text> PlayerPriceTxt;
  Ref<GameObject> InsuficientPanel;
  std::string PlayerData;       // preference key of the browsed index
  std::vector<Ref<GameObject>> Players;
  std::vector<int> RequiredAds;
  std::vector<int> PlayerPrice;

  int playerSelectedNo() const { return PlayerSelectedNo; }
  bool isRewardInProgress() const { return rewardInProgress; }

  void OnTapLeftRightBtn(int value);
  void SwitchPlayer(int index);
  void UpdatePlayerUI();
  void BuyPlayer();
  void DisableTxT();
  void WatchVideoAd();
  // The reward for the character the video was asked for.
  void OnRewarded(int index);
  static std::string GetUnlockKey(int index);
  static std::string GetProgressKey(int index);

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  int Count() const { return static_cast<int>(Players.size()); }

  int PlayerSelectedNo = 0;
  bool rewardInProgress = false;
};

}  // namespace rr
