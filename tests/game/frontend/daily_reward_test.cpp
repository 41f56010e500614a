/*
 * Drives the daily reward in two ways: through its panel, with slots, claim button and simulated
 * videos, and through DailyRewardManager directly under a set clock. The fixture fixes the time at
 * noon UTC on 2026-03-07, Build assembles a hidden panel and Show activates it, so a test must
 * call them in that order. The stored day and the stored date of the last claim carry the state
 * from one claim to the next, and the tests plant them or read them back.
 */
#include "game/frontend/daily_reward_manager.h"
#include "game/frontend/daily_reward_ui_manager.h"
#include "game/frontend/reward_slot.h"

#include "engine/ui/image.h"
#include "game/foundation/pref_manager.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace rr {
namespace {

// The parse result is dereferenced unchecked, so iso must be a valid timestamp.
WallClock::Seconds At(const char* iso) { return *WallClock::ParseIso8601(iso); }

class DailyRewardTest : public test::FrontendTest {
 protected:
  DailyRewardUIManager* ui = nullptr;
  GameObject* panel = nullptr;
  std::vector<RewardSlot*> slots;

  void SetUp() override {
    FrontendTest::SetUp();
    WallClock::Set(At("2026-03-07T12:00:00Z"));
  }
  // Seven slots of 100, 200, ... 700 coins; the panel starts hidden.
  void Build(int count = 7) {
    World::BuildScope scope(world);
    panel = GameObject::Create("DailyRewardPanel");
    // Hidden before the component is added, so the panel is first activated by Show, when the
    // slots and buttons below are already wired.
    panel->SetActive(false);
    ui = panel->AddComponent<DailyRewardUIManager>();
    slots.clear();
    for (int i = 0; i < count; ++i) {
      GameObject* g = GameObject::Create("Slot" + std::to_string(i), panel->transform());
      auto* slot = g->AddComponent<RewardSlot>();
      slot->dayText = MakeText("Day", g->transform());
      slot->coinAmountText = MakeText("Coins", g->transform());
      slot->ClaimedState = GameObject::Create("Claimed", g->transform());
      slot->LockedState = GameObject::Create("Locked", g->transform());
      slot->TodayState = GameObject::Create("Today", g->transform());
      slot->rewardCoins = 100 * (i + 1);
      slots.push_back(slot);
      ui->rewardSlots.push_back(slot);
    }
    ui->claimButton = MakeButton("ClaimBtn", panel->transform());
    ui->backButton = MakeButton("BackBtn", panel->transform());
    ui->adIcon = GameObject::Create("AdIcon", ui->claimButton->transform())->AddComponent<Image>();
  }
  void Show() {
    // Hiding first gives a real change from off to on even when the panel is already shown.
    panel->SetActive(false);
    panel->SetActive(true);
  }
  bool AdIconShown() const { return ui->adIcon->gameObject()->activeSelf(); }
  bool ButtonsOn() const { return ui->claimButton->interactable && ui->backButton->interactable; }
  // The fallback of -1 keeps a missing day apart from a stored day 0.
  int Day() const { return PlayerPrefs::GetInt("DailyReward_CurrentDay", -1); }
};

TEST_F(DailyRewardTest, FirstLaunchClaimsSlotZeroForFreeAndFlushes) {
  Build();
  Show();
  EXPECT_EQ(slots[0]->dayText->text, "DAY 1");
  EXPECT_EQ(slots[4]->dayText->text, "DAY 5");
  EXPECT_EQ(slots[1]->coinAmountText->text, "200");
  EXPECT_TRUE(slots[0]->TodayState->activeSelf());
  EXPECT_TRUE(slots[1]->LockedState->activeSelf());
  EXPECT_FALSE(AdIconShown());

  ui->claimButton->Press();
  // An empty store counts as 45000 coins, so the 100 of slot 0 makes 45100.
  EXPECT_EQ(PrefManager::Coins(), 45100);
  EXPECT_EQ(OnDisk("Coins"), 45100) << "credited and saved at once";
  EXPECT_EQ(OnDisk("DailyReward_CurrentDay"), 1);
  EXPECT_EQ(OnDiskString("DailyReward_LastClaimDate"), "2026-03-07");
  EXPECT_TRUE(ButtonsOn()) << "no coin effect here: ready at once";
  EXPECT_TRUE(AdIconShown());
  EXPECT_TRUE(slots[0]->ClaimedState->activeSelf());
  EXPECT_TRUE(slots[1]->TodayState->activeSelf());
}

TEST_F(DailyRewardTest, ASecondClaimTheSameDayNeedsAVideoAndMovesOnWithTheDateKept) {
  Ads();
  Build();
  Show();
  ui->claimButton->Press();
  // The first press took the free claim; this one finds today's date stored and has to wait for a
  // video, which then pays the 200 of slot 1.
  ui->claimButton->Press();
  EXPECT_FALSE(ButtonsOn()) << "waiting for the video";
  Answer(PresenterAnswer::Watch);
  EXPECT_EQ(PrefManager::Coins(), 45000 + 100 + 200);
  EXPECT_EQ(Day(), 2);
  EXPECT_EQ(PlayerPrefs::GetString("DailyReward_LastClaimDate"), "2026-03-07");
  EXPECT_TRUE(ButtonsOn());
  EXPECT_TRUE(AdmobAdsManager::NotifyReward.empty());
}

TEST_F(DailyRewardTest, AVideoThatPaysNothingTurnsTheButtonsBackOn) {
  Ads();
  Build();
  Show();
  ui->claimButton->Press();
  // Neither answer may move the day, which stays at the 1 left by the free claim, and the buttons
  // must be usable again before the next round presses them.
  for (PresenterAnswer a : {PresenterAnswer::Close, PresenterAnswer::Fail}) {
    ui->claimButton->Press();
    Answer(a);
    EXPECT_TRUE(ButtonsOn());
    EXPECT_EQ(Day(), 1);
  }
  Application::SetOfflineMode(true);
  ui->claimButton->Press();
  EXPECT_TRUE(ButtonsOn()) << "no video could show";
  EXPECT_EQ(PrefManager::Coins(), 45100);
}

TEST_F(DailyRewardTest, FreeClaimsFollowUtcCalendarDaysAndNeverTheClockGoingBack) {
  Build();
  struct Step {
    const char* now;
    bool free;
  } steps[] = {
      {"2026-03-07T23:59:00Z", true},  {"2026-03-08T00:01:00Z", true},  // two minutes, two days
      {"2026-03-08T18:00:00Z", false}, {"2026-03-07T10:00:00Z", false},  // the clock set back
      {"2026-03-09T00:00:00Z", true},
  };
  for (const Step& s : steps) {
    WallClock::Set(At(s.now));
    // A new manager for each step has the stored values to go on, as after a restart. ClaimFree is
    // called even when no free claim is due, so the final day of 3 shows that the two refused
    // steps changed nothing.
    DailyRewardManager manager(7);
    EXPECT_EQ(manager.CanClaimFree(), s.free) << s.now;
    manager.ClaimFree();
  }
  EXPECT_EQ(Day(), 3);
  EXPECT_EQ(PlayerPrefs::GetString("DailyReward_LastClaimDate"), "2026-03-09");
}

TEST_F(DailyRewardTest, StoredValuesOutsideTheRulesFallBackSoundly) {
  // An unreadable date counts as no claim yet, while a future one withholds the free claim. A day
  // outside 0 to 6 wraps round the seven slots: 9 gives 2 and -1 gives 6.
  struct Case {
    const char* what;
    const char* date;
    int storedDay;
    bool free;
    int day;
  } cases[] = {
      {"not a date", "07/03/2026", 2, true, 2},
      {"garbage", "soon", 2, true, 2},
      {"in the future", "2030-01-01", 2, false, 2},
      {"day past the last slot", "", 9, true, 2},
      {"negative day", "", -1, true, 6},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetString("DailyReward_LastClaimDate", c.date);
    PlayerPrefs::SetInt("DailyReward_CurrentDay", c.storedDay);
    DailyRewardManager manager(7);
    EXPECT_EQ(manager.CanClaimFree(), c.free) << c.what;
    EXPECT_EQ(manager.CurrentDay(), c.day) << c.what;
  }
  // With no slots there is nothing to wrap round, and the day must still come out as 0.
  EXPECT_EQ(DailyRewardManager(0).CurrentDay(), 0);
}

TEST_F(DailyRewardTest, TheLastSlotWrapsToTheFirst) {
  PlayerPrefs::SetInt("DailyReward_CurrentDay", 6);
  DailyRewardManager manager(7);
  manager.ClaimFree();
  EXPECT_EQ(Day(), 0);
  // A claim by video advances the day in the same way, from the wrapped 0 to 1, although today's
  // free claim is already used.
  manager.ClaimAd();
  EXPECT_EQ(Day(), 1);
}

}  // namespace
}  // namespace rr
