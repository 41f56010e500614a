#pragma once
// A bonus panel that pops up every popupInterval seconds of play: a row of coin tiles, the
// countdown "AD IN {0} SEC", and then a rewarded video by itself (or at once through
// GetRewardBtn). The paid video credits the current tile's coins at once, greys the tile out
// and makes the next one current; after the last tile the row starts again. CloseBtn closes the
// panel and asks for an interstitial. Time counts only while the raid is Playing.
#include <vector>

#include "engine/core/component.h"

namespace rr {

class Button;
class RectTransform;
class Text;

class SurpriseRewardPopup final : public Behaviour {
 public:
  Ref<Text> timerText;
  Ref<Button> GetRewardBtn;
  Ref<Button> CloseBtn;
  std::vector<Ref<RectTransform>> rewardImages;  // per tile: child 0 the picture, child 1 the current marker
  std::vector<int> rewardSequence{1000, 1500, 2000, 2500};
  Ref<GameObject> SurpriseBonusPanel;
  float popupInterval = 45;  // seconds of play between popups
  float rewardDelay = 3;     // countdown before the video starts by itself
  int currentRewardIndex = 0;
  bool rewardGiven = false;  // the current popup's video was asked for (or the popup is done)
  float popupTimer = 0;
  float rewardTimer = 0;

  // Closes the panel and asks for an interstitial.
  void OnLikeAd();
  void UpdateRewardUI();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  void OnGetReward();
  void Reward();
  bool PanelShown() const;
  void HidePanel();
};

}  // namespace rr
