/*
 * Runs the surprise reward popup through simulated play time: it opens after an interval, counts
 * down, asks for a reward video and pays coins when the video's callback is invoked. MakePopup
 * builds the HUD first and then the popup under it, with the ad service and coin effect optional.
 * The tests play the part of the ad service by calling AdmobAdsManager::NotifyReward themselves,
 * and measure payment as the difference in PrefManager::Coins. Several tests shorten popupInterval
 * to 1 s so that a round takes about 63 frames.
 */
#include "game/raid/hud/surprise_reward_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/foundation/pref_manager.h"
#include "tests/game/raid/hud/hud_fixture.h"

namespace rr {
namespace {

using test::HudTest;

class SurpriseRewardPopupTest : public HudTest {
 protected:
  // The HUD in play, the ad service, and the popup with four tiles (picture and marker each).
  SurpriseRewardPopup* MakePopup(bool withAds = true, bool withCoinEffect = false) {
    Build();
    World::BuildScope scope(world);
    if (withAds) GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
    if (withCoinEffect) {
      RectTransform* layer = RectTransform::Create("CoinFlyLayer", ui->transform());
      auto* coins = layer->gameObject()->AddComponent<CashCoinSpawner>();
      coins->Parent = layer->transform();
      coins->CoinBox = RectTransform::Create("CoinBox", layer->transform());
    }
    GameObject* g = GameObject::Create("SurpriseRewardPopup", ui->transform());
    auto* popup = g->AddComponent<SurpriseRewardPopup>();
    RectTransform* panel = RectTransform::Create("SurpriseBonusPanel", ui->transform());
    popup->SurpriseBonusPanel = panel->gameObject();
    popup->timerText = RectTransform::Create("TimerText", panel->transform())->gameObject()->AddComponent<Text>();
    popup->GetRewardBtn = MakeButton("GetRewardBtn", panel->transform());
    popup->CloseBtn = MakeButton("CloseBtn", panel->transform());
    // The order of creation matters: PictureColour reads child 0 of a tile and Marked reads child
    // 1.
    for (int i = 0; i < 4; ++i) {
      RectTransform* tile = RectTransform::Create("Tile" + std::to_string(i), panel->transform());
      RectTransform::Create("Picture", tile->transform())->gameObject()->AddComponent<Image>();
      RectTransform::Create("Marker", tile->transform());
      popup->rewardImages.emplace_back(tile);
    }
    return popup;
  }
  static bool Shown(const SurpriseRewardPopup& p) { return p.SurpriseBonusPanel->activeSelf(); }
  static Color PictureColour(const SurpriseRewardPopup& p, int i) {
    return p.rewardImages[i]->transform()->GetChild(0)->gameObject()->GetComponent<Image>()->color;
  }
  static bool Marked(const SurpriseRewardPopup& p, int i) {
    return p.rewardImages[i]->transform()->GetChild(1)->gameObject()->activeSelf();
  }
};

TEST_F(SurpriseRewardPopupTest, AfterFortyFiveSecondsOfPlayItCountsDownAndAsksForTheVideo) {
  SurpriseRewardPopup* popup = MakePopup();
  Run(44.9f);
  EXPECT_FALSE(Shown(*popup));
  std::vector<std::string> countdown;
  // The loop ends as soon as the reward is requested; four seconds is only a limit, so a countdown
  // that never finishes fails instead of hanging.
  for (int frame = 0; frame < 4 * 60 && !popup->rewardGiven; ++frame) {
    world.Tick(kFrame);
    const std::string& t = popup->timerText->text;
    // A text is recorded only when it differs from the last one, which reduces some 180 frames of
    // countdown to four entries.
    if (Shown(*popup) && (countdown.empty() || countdown.back() != t)) countdown.push_back(t);
  }
  EXPECT_EQ(countdown, (std::vector<std::string>{"AD IN 3 SEC", "AD IN 2 SEC", "AD IN 1 SEC", "AD IN 0 SEC"}));
  EXPECT_TRUE(popup->rewardGiven);
  // The timer stops on the first frame at or past 3 s, hence the tolerance of one frame.
  EXPECT_NEAR(popup->rewardTimer, 3, kFrame);
  EXPECT_TRUE(AdmobAdsManager::NotifyReward);  // the video was asked for by itself
  EXPECT_TRUE(Shown(*popup));                   // and the panel waits for it
}

TEST_F(SurpriseRewardPopupTest, PaidVideosPayTheTilesInTurnAndTheRowStartsAgain) {
  for (bool withCoinEffect : {false, true}) {
    SCOPED_TRACE(withCoinEffect);
    // The second pass builds a whole new HUD, so the objects of the first must go, or two HUDs and
    // popups would run in the same world.
    PlayerPrefs::DeleteAll();
    world.DestroyAllObjects();
    world.Tick(kFrame);
    SurpriseRewardPopup* popup = MakePopup(true, withCoinEffect);
    popup->popupInterval = 1;
    std::vector<int> paid;
    for (int round = 0; round < 5; ++round) {
      // Just past the 1 s interval but well inside the 3 s countdown, so the request comes from
      // the button press and not from the countdown.
      Run(1.05f);
      ASSERT_TRUE(Shown(*popup));
      if (round == 4) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(PictureColour(*popup, i), Color(1, 1, 1, 1)) << i;
      }
      // The marker follows the next tile to pay: rounds 0 to 3 mark tiles 0 to 3, and round 4
      // marks tile 0 again.
      EXPECT_TRUE(Marked(*popup, round % 4));
      const int before = PrefManager::Coins();
      popup->GetRewardBtn->Press();
      AdmobAdsManager::NotifyReward();
      paid.push_back(PrefManager::Coins() - before);  // credited at once, coins flying or not
      EXPECT_FALSE(Shown(*popup));
      EXPECT_FALSE(AdmobAdsManager::NotifyReward);
      if (round < 3) {
        EXPECT_EQ(PictureColour(*popup, round), Color(0.5f, 0.5f, 0.5f, 1));
      }
    }
    EXPECT_EQ(paid, (std::vector<int>{1000, 1500, 2000, 2500, 1000}));
  }
}

// The new interval counts from the close, not from the earlier opening. The panel opened at 45 s
// and closed at 46 s; at 90.9 s it is still hidden, and at 91.1 s it is back.
TEST_F(SurpriseRewardPopupTest, ClosingWaitsAnotherIntervalOfPlay) {
  SurpriseRewardPopup* popup = MakePopup();
  Run(46);
  ASSERT_TRUE(Shown(*popup));
  const int before = PrefManager::Coins();
  popup->CloseBtn->Press();
  EXPECT_FALSE(Shown(*popup));
  Run(44.9f);
  EXPECT_FALSE(Shown(*popup));
  Run(0.2f);
  EXPECT_TRUE(Shown(*popup));
  EXPECT_EQ(PrefManager::Coins(), before);
}

TEST_F(SurpriseRewardPopupTest, ThePauseFreezesTheCountdownAndThePlayTime) {
  SurpriseRewardPopup* popup = MakePopup();
  Run(46.2f);
  ASSERT_TRUE(Shown(*popup));
  const std::string frozen = popup->timerText->text;
  ui->SetGameState(GameState::Paused);
  // About 1.8 s of the countdown is left here, so 5 s would have finished it had the pause not
  // held it. The 3 s after resuming are enough to end it.
  Run(5);
  EXPECT_EQ(popup->timerText->text, frozen);
  EXPECT_FALSE(popup->rewardGiven);
  ui->SetGameState(GameState::Playing);
  Run(3);
  EXPECT_TRUE(popup->rewardGiven);
}

TEST_F(SurpriseRewardPopupTest, WithoutAnAdServiceTheRequestHidesThePanelAndPaysNothing) {
  SurpriseRewardPopup* popup = MakePopup(false);
  const int before = PrefManager::Coins();
  // Past the 45 s interval and the 3 s countdown, so the automatic request has already been made.
  Run(49);
  EXPECT_FALSE(Shown(*popup));
  EXPECT_EQ(PrefManager::Coins(), before);

  // The unpaid request must not have moved the index: had it done so, this round would pay the 500
  // tile. A payment of 0 still moves it on to 1.
  popup->rewardSequence = {0, 500};  // a tile of nothing pays nothing
  { World::BuildScope scope(world); GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>(); }
  popup->popupInterval = 1;
  Run(1.1f);
  popup->GetRewardBtn->Press();
  AdmobAdsManager::NotifyReward();
  EXPECT_EQ(PrefManager::Coins(), before);
  EXPECT_EQ(popup->currentRewardIndex, 1);
}

}  // namespace
}  // namespace rr
