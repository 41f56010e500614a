/*
 * Runs a repeating bonus offer on two timers that advance only while the HUD's state is Playing.
 * Update opens the panel when popupTimer reaches its interval, then counts rewardTimer down on the
 * label and calls OnGetReward at the end, which the button can also do earlier. OnGetReward asks
 * for the video and leaves a callback to Reward, which pays the current amount and moves the row
 * on. rewardGiven links the steps: it is cleared when the panel opens and set once the video has
 * been requested, which stops the countdown.
 */
#include "game/raid/hud/surprise_reward_popup.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/hud/ui_manager.h"

namespace rr {

namespace {
const Color kSpent(0.5f, 0.5f, 0.5f, 1);
const Color kWaiting(1, 1, 1, 1);

Image* Picture(RectTransform* tile) {
  if (!tile || tile->transform()->childCount() < 1) return nullptr;
  return tile->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
}

GameObject* Marker(RectTransform* tile) {
  // The marker is the second child, so a tile with the picture alone has none and callers get
  // null.
  if (!tile || tile->transform()->childCount() < 2) return nullptr;
  return tile->transform()->GetChild(1)->gameObject();
}
}  // namespace

void SurpriseRewardPopup::OnEnable() {
  HidePanel();
  if (Button* b = GetRewardBtn.get()) {
    // The listeners are rebuilt on each enable, so turning the object off and on does not make one
    // click fire twice.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(this, [this] { OnGetReward(); });
  }
  if (Button* b = CloseBtn.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(this, [this] { OnLikeAd(); });
  }
}

void SurpriseRewardPopup::OnDisable() {
  if (Button* b = GetRewardBtn.get()) b->onClick.RemoveAllListeners();
  if (Button* b = CloseBtn.get()) b->onClick.RemoveAllListeners();
}

bool SurpriseRewardPopup::PanelShown() const {
  GameObject* panel = SurpriseBonusPanel.get();
  return panel && panel->activeSelf();
}

void SurpriseRewardPopup::HidePanel() {
  if (GameObject* panel = SurpriseBonusPanel.get()) panel->SetActive(false);
}

void SurpriseRewardPopup::Update() {
  UiManager* hud = UiManager::Instance();
  if (!hud || hud->GetGameState() != GameState::Playing) return;
  const float dt = Time::deltaTime();

  popupTimer += dt;
  // popupTimer restarts when the panel opens and keeps running while it is up, so the interval is
  // measured from one opening to the next. If the panel is still open when the interval has
  // passed, the next popup waits until it is hidden.
  if (popupTimer >= popupInterval && SurpriseBonusPanel && !PanelShown()) {
    SurpriseBonusPanel->SetActive(true);
    rewardGiven = false;
    popupTimer = 0;
    rewardTimer = 0;
    UpdateRewardUI();
  }
  if (!PanelShown() || rewardGiven) return;

  rewardTimer += dt;
  // Rounded up so that a started second still counts: with a delay of 3 and 0.4 elapsed, 2.6 shows
  // as 3. The lower bound of 0 keeps the last frame from showing a negative number.
  const int left = static_cast<int>(std::ceil(std::max(rewardDelay - rewardTimer, 0.0f)));
  if (Text* t = timerText.get()) {
    std::string line = "AD IN " + std::to_string(left) + " SEC";
    if (t->text != line) t->text = std::move(line);
  }
  if (rewardTimer >= rewardDelay && !rewardGiven) OnGetReward();
}

// The callback goes into the slot before the video is asked for.
void SurpriseRewardPopup::OnGetReward() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  // A press after the video was already requested, or without an ads manager, just closes the
  // panel.
  if (rewardGiven || !ads) {
    HidePanel();
    return;
  }
  rewardGiven = true;
  AdmobAdsManager::NotifyReward = [self = Ref<SurpriseRewardPopup>(this)] {
    if (SurpriseRewardPopup* popup = self.get()) popup->Reward();
  };
  ads->ShowRewardedAd();
}

// The coins are credited and saved when the reward comes; the flying coins only show it.
void SurpriseRewardPopup::Reward() {
  rewardGiven = true;
  AdmobAdsManager::NotifyReward = nullptr;
  if (rewardSequence.empty()) {
    HidePanel();
    return;
  }
  // The remainder keeps the index inside the list. With four amounts, index 3 pays 2500 and the
  // next index becomes (3 + 1) % 4 = 0, so UpdateRewardUI paints the whole row as waiting again.
  const int index = currentRewardIndex % static_cast<int>(rewardSequence.size());
  const int amount = rewardSequence[index];
  // There may be fewer tiles than amounts. The coins are still paid then, and the flying coins
  // start from the zero position.
  RectTransform* tile = index < static_cast<int>(rewardImages.size()) ? rewardImages[index].get() : nullptr;
  const Vector3 from = tile ? tile->transform()->position() : Vec3::zero;

  if (Image* picture = Picture(tile)) picture->color = kSpent;
  currentRewardIndex = (index + 1) % static_cast<int>(rewardSequence.size());
  UpdateRewardUI();
  HidePanel();

  // An amount of zero or less still uses up its tile, but credits nothing.
  if (amount <= 0) return;
  PrefManager::AddCoins(amount, CoinCause::SurpriseBonus);
  PrefManager::Save();
  CashCoinSpawner* coins = CashCoinSpawner::Instance();
  Transform* layer = coins ? coins->Parent.get() : nullptr;
  if (!coins) return;
  // The tile's world position is converted into the space of the layer that holds the coins, and z
  // is set to 0 below to keep them flat on it.
  const Vector3 local = layer ? layer->InverseTransformPoint(from) : from;
  coins->StartSpawning(Vector3(local.x, local.y, 0), amount);
}

void SurpriseRewardPopup::OnLikeAd() {
  // Closing restarts the interval, so the next popup comes a full popupInterval of play after this
  // moment.
  popupTimer = 0;
  HidePanel();
  if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowInterstitial();
}

void SurpriseRewardPopup::UpdateRewardUI() {
  for (std::size_t i = 0; i < rewardImages.size(); ++i) {
    RectTransform* tile = rewardImages[i].get();
    const int n = static_cast<int>(i);
    if (Image* picture = Picture(tile)) picture->color = n < currentRewardIndex ? kSpent : kWaiting;
    if (GameObject* marker = Marker(tile)) marker->SetActive(n == currentRewardIndex);
  }
}

void SurpriseRewardPopup::Describe(Inspector& in) const {
  in.Field("timerText", timerText);
  in.Field("GetRewardBtn", GetRewardBtn);
  in.Field("CloseBtn", CloseBtn);
  in.BeginArray("rewardImages");
  for (const auto& r : rewardImages) in.Field("", r);
  in.EndArray();
  in.BeginArray("rewardSequence");
  for (int a : rewardSequence) in.Field("", a);
  in.EndArray();
  in.Field("SurpriseBonusPanel", SurpriseBonusPanel);
  in.Field("popupInterval", popupInterval);
  in.Field("rewardDelay", rewardDelay);
  in.Field("currentRewardIndex", currentRewardIndex);
  in.Field("rewardGiven", rewardGiven);
  in.Field("popupTimer", popupTimer);
  in.Field("rewardTimer", rewardTimer);
}

}  // namespace rr
