/*
 * Covers the UI manager's game state and pause event, the coin label and coin rewards, restarting,
 * and the delayed return to the menu. The tests call the handlers that the buttons would call,
 * then check the panels, the balance and the static NotifyReward slot that holds a pending reward.
 * Invoking that slot stands for a watched video. PauseListener connects to the static pause event,
 * to show who hears it and when.
 */
#include "game/raid/hud/ui_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_manager.h"
#include "game/foundation/pref_manager.h"
#include "tests/game/raid/hud/hud_fixture.h"

namespace rr {
namespace {

using test::HudTest;

// Listens to the pause event while enabled, the way the guards do.
class PauseListener final : public Behaviour {
 public:
  // Must be set before the first event arrives, since the handler writes through it unchecked;
  // connecting alone does not touch it.
  std::vector<bool>* heard = nullptr;
  void OnEnable() override {
    subscription = UiManager::OnGamePaused.Connect([this](bool paused) { heard->push_back(paused); });
  }
  // Dropping the connection here covers destruction as well as disabling, which the first test
  // checks for both.
  void OnDisable() override { subscription.Disconnect(); }

 private:
  ScopedConnection subscription;
};

TEST_F(HudTest, GameStateRaisesThePauseEventOnlyOnChange) {
  // The manager is held back because starting the run would set Playing before the listener is
  // there to hear it.
  Build(false);
  std::vector<bool> heard;
  PauseListener* listener = nullptr;
  {
    World::BuildScope scope(world);
    listener = GameObject::Create("Guard")->AddComponent<PauseListener>();
    listener->heard = &heard;
  }

  // The expected list is everything heard so far, so a repeated state shows as an unchanged list.
  struct Step {
    GameState set;
    std::vector<bool> expected;
  } steps[] = {
      {GameState::Playing, {false}},       {GameState::Playing, {false}},
      {GameState::Paused, {false, true}},  {GameState::Paused, {false, true}},
      {GameState::Playing, {false, true, false}},
  };
  for (const Step& s : steps) {
    ui->SetGameState(s.set);
    EXPECT_EQ(ui->GetGameState(), s.set);
    EXPECT_EQ(heard, s.expected);
  }

  // A disabled or destroyed listener hears nothing more.
  listener->SetEnabled(false);
  ui->SetGameState(GameState::Paused);
  EXPECT_EQ(heard.size(), 3u);
  // Enabled again first, so that the destruction has a live connection to end.
  listener->SetEnabled(true);
  Destroy(listener->gameObject());
  world.Tick(kFrame);
  ui->SetGameState(GameState::Playing);
  EXPECT_EQ(heard.size(), 3u);
  // The event is static and outlives the world, so a connection left behind would call into a
  // destroyed listener.
  EXPECT_TRUE(UiManager::OnGamePaused.empty());
}

TEST_F(HudTest, TheRaidStartsPlayingWithTheHudShownAndTheCoinsOnIt) {
  // Stored before the build, because the label is filled when the run starts.
  PrefManager::SetCoins(1500);
  Build();
  EXPECT_EQ(ui->GetGameState(), GameState::Playing);
  EXPECT_TRUE(ui->GamePlayPanel->activeSelf());
  EXPECT_EQ(coinText->text, "1.5K");
  PrefManager::SetCoins(999);
  PrefManager::UpdateCoinUI();
  EXPECT_EQ(coinText->text, "999");
}

TEST_F(HudTest, RewardedCoinsPayExactlyTheirAmountWhateverTheBalance) {
  Build();
  auto* ads = GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
  ASSERT_EQ(AdmobAdsManager::Instance.get(), ads);
  // The balances include one just below a thousand and a negative one: -300 becomes 700 after the
  // free coins and 850 after the further 150.
  for (int balance : {0, 999, 45000, -300}) {
    SCOPED_TRACE(balance);
    PrefManager::SetCoins(balance);

    ui->GetFreeCoinsonReward();
    EXPECT_TRUE(log.Contains("Get Free Coins"));
    ASSERT_TRUE(AdmobAdsManager::NotifyReward);
    AdmobAdsManager::NotifyReward();  // the video was watched
    EXPECT_EQ(PrefManager::Coins(), balance + 1000);
    EXPECT_EQ(coinText->text, PrefManager::FormatCoins(balance + 1000));
    EXPECT_FALSE(AdmobAdsManager::NotifyReward);  // the free coins clear the slot

    ui->OnTap2xCoins();
    AdmobAdsManager::NotifyReward();
    EXPECT_EQ(PrefManager::Coins(), balance + 1150);
    EXPECT_TRUE(AdmobAdsManager::NotifyReward);  // the double coins stay in it
    // Emptied by hand, so that the next balance's check for a pending reward cannot pass on this
    // one.
    AdmobAdsManager::NotifyReward = nullptr;
  }
}

TEST_F(HudTest, WithoutTheAdServiceNoRewardIsPromised) {
  Build();
  ASSERT_FALSE(AdmobAdsManager::Instance);
  ui->GetFreeCoinsonReward();
  ui->OnTap2xCoins();
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);
  EXPECT_EQ(PrefManager::Coins(), PrefManager::DEFAULT_COINS);
}

TEST_F(HudTest, RestartingTwiceKeepsTheFirstCharacterAndTheBalance) {
  Build();
  PlayerCharacterController* firstPlayer = first->GetComponent<PlayerCharacterController>();
  ASSERT_EQ(Current(), firstPlayer);
  PrefManager::SetCoins(12345);
  ui->PausePanel->SetActive(true);
  // This callback would wipe the balance, so the unchanged 12345 below shows that a restart drops
  // it without calling it.
  AdmobAdsManager::NotifyReward = [] { PrefManager::SetCoins(0); };

  ui->OnTapRestart();
  ui->OnTapRestart();
  world.Tick(kFrame);
  EXPECT_EQ(Current(), firstPlayer);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(PrefManager::Coins(), 12345);
  EXPECT_FALSE(ui->PausePanel->activeSelf());
  EXPECT_TRUE(ui->GamePlayPanel->activeSelf());
  EXPECT_FALSE(AdmobAdsManager::NotifyReward);  // a pending reward is dropped
  EXPECT_EQ(ui->GetGameState(), GameState::Playing);
}

TEST_F(HudTest, HomeShowsTheLoadingPanelForEightSecondsThenLoadsTheMenu) {
  bool menuBuilt = false;
  SceneManager::Register(1, "MainMenu", [&menuBuilt] { menuBuilt = true; });
  Build();
  ui->OnTapHome();
  EXPECT_TRUE(ui->LoadingPanel->activeSelf());
  EXPECT_FALSE(ui->GamePlayPanel->activeSelf());
  EXPECT_FALSE(ui->PausePanel->activeSelf());
  // The two runs straddle the 8 s wait: 474 frames end before it and 12 more go past it.
  Run(7.9f);
  EXPECT_FALSE(menuBuilt);
  EXPECT_TRUE(ui->LoadingPanel->activeSelf());
  Run(0.2f);
  EXPECT_TRUE(menuBuilt);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
  // The registered builder holds a reference to the local menuBuilt, so it must be gone before
  // this test returns.
  SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace rr
