/*
 * Drives the character panel: browsing, buying with coins and unlocking by videos. Open builds the
 * panel and ticks once so that it starts; from then on one model is visible and the buttons act on
 * that character. The selected index and each character's video count and unlocked flag live in
 * the preference store, where the tests plant or read them. A video ends some time after it was
 * asked for, so several tests look at what happens in between.
 */
#include "game/frontend/player_selection_ui_manager.h"

#include "game/foundation/pref_manager.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace rr {
namespace {

class CharacterPanelTest : public test::FrontendTest {
 protected:
  PlayerSelectionUIManager* panel = nullptr;
  std::vector<GameObject*> models;

  // Four characters: the first free, the others needing videos and coins.
  void Build(std::vector<int> required = {0, 3, 3, 2}, std::vector<int> prices = {0, 5000, 60000, 2500}) {
    World::BuildScope scope(world);
    GameObject* root = GameObject::Create("PlayerPanel");
    panel = root->AddComponent<PlayerSelectionUIManager>();
    panel->SelectBtn = MakeButton("SelectBtn", root->transform());
    panel->RewardVideoBtn = MakeButton("RewardVideoBtn", root->transform());
    panel->BuyBtn = MakeButton("BuyBtn", root->transform());
    panel->VideoCounterTxt = MakeText("VideoCounterTxt", root->transform());
    panel->PlayerPriceTxt = MakeText("PlayerPriceTxt", root->transform());
    panel->InsuficientPanel = GameObject::Create("InsuficientPanel", root->transform());
    panel->InsuficientPanel->SetActive(false);
    // The store key under which the panel keeps the selected index, so the tests plant and read
    // that same key.
    panel->PlayerData = "SelectedPlayer";
    models.clear();
    for (std::size_t i = 0; i < required.size(); ++i) {
      models.push_back(GameObject::Create("Character" + std::to_string(i), root->transform()));
      panel->Players.push_back(models.back());
    }
    // Models, video counts and prices are parallel lists in which entry i describes character i.
    // The loop above takes its length from required, so the move has to come after it, and only
    // the prices can differ in length here.
    panel->RequiredAds = std::move(required);
    panel->PlayerPrice = std::move(prices);
  }
  void Open(std::vector<int> required = {0, 3, 3, 2}, std::vector<int> prices = {0, 5000, 60000, 2500}) {
    Build(std::move(required), std::move(prices));
    world.Tick(kFrame);
  }
  // Returns -1 when no model is visible. A second visible model is recorded as a failure, but the
  // search goes on and returns the higher index.
  int Shown() const {
    int shown = -1;
    for (std::size_t i = 0; i < models.size(); ++i)
      if (models[i]->activeSelf()) {
        EXPECT_EQ(shown, -1) << "only one character shows";
        shown = static_cast<int>(i);
      }
    return shown;
  }
  // All three buttons must agree, so a false result says only that at least one of them differs
  // from the unlocked look.
  bool Unlocked() const {
    return panel->SelectBtn->gameObject()->activeSelf() && !panel->BuyBtn->gameObject()->activeSelf() &&
           !panel->RewardVideoBtn->gameObject()->activeSelf();
  }
};

TEST_F(CharacterPanelTest, BrowsingWrapsBothWaysAndStoresTheIndex) {
  Open();
  EXPECT_EQ(Shown(), 0);
  EXPECT_TRUE(Unlocked()) << "no videos needed: unlocked from the start";
  // From 0 a step of -1 wraps to 3, the last of four, and the later step of 1 wraps back to 0.
  panel->OnTapLeftRightBtn(-1);
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayer", -1), 3);
  EXPECT_FALSE(Unlocked());
  // Character 3 needs two videos and costs 2500, hence this counter and the shortened price.
  EXPECT_EQ(panel->VideoCounterTxt->text, "0/2");
  EXPECT_EQ(panel->PlayerPriceTxt->text, "2.5K");
  panel->OnTapLeftRightBtn(1);
  EXPECT_EQ(Shown(), 0);
  panel->OnTapLeftRightBtn(1);
  EXPECT_EQ(Shown(), 1);
}

TEST_F(CharacterPanelTest, AStoredIndexOutOfRangeOpensOnTheNearestCharacter) {
  // The stored index is clamped, not wrapped as in browsing: -2 must open on 0, where wrapping
  // round four characters would give 2.
  struct Case {
    int stored;
    int shown;
  } cases[] = {{7, 3}, {-2, 0}, {2, 2}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("SelectedPlayer", c.stored);
    // Each round adds another panel to the same world. Build empties models first, so Shown looks
    // only at the newest one.
    Open();
    EXPECT_EQ(Shown(), c.shown) << c.stored;
  }
}

TEST_F(CharacterPanelTest, MismatchedListsSwitchThePanelOff) {
  // Two characters with two video counts meet three prices. The panel must disable itself, and a
  // later tap must leave the index at 0.
  Open({0, 3}, {0, 100, 200});
  EXPECT_FALSE(panel->enabled());
  panel->OnTapLeftRightBtn(1);
  EXPECT_EQ(panel->playerSelectedNo(), 0);
}

TEST_F(CharacterPanelTest, BuyingChargesUnlocksAndFlushesAndTooFewCoinsShowTheNoticeForTwoSeconds) {
  Open();
  panel->SwitchPlayer(1);
  panel->BuyBtn->Press();
  // 45000 less the price of 5000. Buying also fills the video count up to the required 3, so the
  // counter reads 3/3 with no video watched.
  EXPECT_EQ(PrefManager::Coins(), 40000);
  EXPECT_TRUE(Unlocked());
  EXPECT_EQ(panel->VideoCounterTxt->text, "3/3");
  EXPECT_EQ(OnDisk("Trigger_1_Player_Unlocked"), 1);
  EXPECT_EQ(OnDisk("Trigger_1_Player_Progress"), 3);

  panel->SwitchPlayer(2);  // 60000 > 40000
  panel->BuyPlayer();
  EXPECT_TRUE(panel->InsuficientPanel->activeSelf());
  EXPECT_EQ(PrefManager::Coins(), 40000);
  EXPECT_FALSE(Unlocked());
  // The checks at 1.9 and 2.1 s bracket the two seconds for which the notice stays up.
  Run(1.9f);
  EXPECT_TRUE(panel->InsuficientPanel->activeSelf());
  Run(0.2f);
  EXPECT_FALSE(panel->InsuficientPanel->activeSelf());
}

TEST_F(CharacterPanelTest, ACharacterUnlockedOnTheRaidPadShowsUnlocked) {
  // The flag alone is enough: no video count is stored for character 2, which would otherwise need
  // three videos.
  PlayerPrefs::SetInt("Trigger_2_Player_Unlocked", 1);
  PlayerPrefs::SetInt("SelectedPlayer", 2);
  Open();
  EXPECT_TRUE(Unlocked());
}

// One video pays the character it was asked for, once, however the player browses meanwhile.
TEST_F(CharacterPanelTest, EachVideoCountsOnceForTheCharacterItWasAskedFor) {
  Ads();
  Open();
  panel->SwitchPlayer(1);
  panel->RewardVideoBtn->Press();
  panel->RewardVideoBtn->Press();  // ignored while the first is under way
  panel->SwitchPlayer(3);          // browsed on during the video
  Answer(PresenterAnswer::Watch);
  EXPECT_EQ(OnDisk("Trigger_1_Player_Progress"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Trigger_3_Player_Progress", 0), 0);
  EXPECT_EQ(panel->VideoCounterTxt->text, "0/2") << "the shown character's counter";

  // A video counts for the character shown when it is asked for, so the panel must return to 1
  // first. Its count stands at 1, and two more videos reach the required 3.
  panel->SwitchPlayer(1);
  for (int video = 2; video <= 3; ++video) {
    panel->RewardVideoBtn->Press();
    Answer(PresenterAnswer::Watch);
  }
  EXPECT_TRUE(Unlocked());
  EXPECT_EQ(OnDisk("Trigger_1_Player_Unlocked"), 1);
  // Called directly, because the video button is hidden once the character is unlocked.
  panel->WatchVideoAd();  // a fourth reward changes nothing
  Answer(PresenterAnswer::Watch);
  EXPECT_EQ(PlayerPrefs::GetInt("Trigger_1_Player_Progress", 0), 3);
}

TEST_F(CharacterPanelTest, AVideoThatPaysNothingFreesTheButtonAgain) {
  Ads();
  Open();
  panel->SwitchPlayer(1);
  for (PresenterAnswer a : {PresenterAnswer::Close, PresenterAnswer::Fail}) {
    panel->RewardVideoBtn->Press();
    // While this is set, further presses are ignored, so an outcome that failed to clear it would
    // leave the button dead.
    EXPECT_TRUE(panel->isRewardInProgress());
    Answer(a);
    EXPECT_FALSE(panel->isRewardInProgress());
  }
  Application::SetOfflineMode(true);
  panel->RewardVideoBtn->Press();
  EXPECT_FALSE(panel->isRewardInProgress()) << "nothing showed";
  Application::SetOfflineMode(false);
  // A paid video after three unpaid attempts shows that the button works again, and the count of 1
  // that the earlier attempts added nothing.
  panel->RewardVideoBtn->Press();
  Answer(PresenterAnswer::Watch);
  EXPECT_EQ(PlayerPrefs::GetInt("Trigger_1_Player_Progress", 0), 1);
}

TEST_F(CharacterPanelTest, WithoutAnAdServiceTheVideoButtonDoesNothing) {
  Open();
  panel->SwitchPlayer(1);
  panel->WatchVideoAd();
  EXPECT_FALSE(panel->isRewardInProgress());
  // With no service to answer, neither the progress flag nor a callback may stay behind.
  EXPECT_TRUE(AdmobAdsManager::NotifyReward.empty());
}

}  // namespace
}  // namespace rr
