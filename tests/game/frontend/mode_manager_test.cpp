/*
 * Checks the lock that opens a menu choice after a number of watched videos. Make builds a hidden
 * panel with one locked choice; showing the panel brings the lock in line with the count in the
 * store, and each video watched to the end adds one and saves it. Locks that share a store key
 * share the count, but another lock's display catches up only when its panel is shown again.
 */
#include "game/frontend/mode_manager.h"

#include "tests/game/frontend/frontend_fixture.h"

namespace rr {
namespace {

class ModeLockTest : public test::FrontendTest {
 protected:
  struct Lock {
    GameObject* panel;
    ModeManager* lock;
    Button* choice;
  };
  // A panel with one locked choice under key; the panel starts hidden, as the menu's do.
  Lock Make(const char* key, int required = 3) {
    World::BuildScope scope(world);
    GameObject* panel = GameObject::Create("ThemePanel");
    Button* choice = MakeButton("DayBtn", panel->transform());
    auto* lock = choice->gameObject()->AddComponent<ModeManager>();
    lock->lockObject = GameObject::Create("Lock", choice->transform());
    lock->ModeButton = choice;
    lock->watchAdButton = MakeButton("WatchBtn", choice->transform());
    lock->progressText = MakeText("Progress", choice->transform());
    lock->requiredVideos = required;
    lock->WATCHED_KEY = key;
    panel->SetActive(false);
    return {panel, lock, choice};
  }
  // Locked and Open each test several parts together, so a half-open lock, say one with its icon
  // gone but its button still disabled, satisfies neither.
  static bool Locked(const Lock& l) {
    return l.lock->lockObject->activeSelf() && l.lock->watchAdButton->gameObject()->activeSelf() &&
           !l.choice->interactable;
  }
  static bool Open(const Lock& l) {
    return !l.lock->lockObject->activeSelf() && !l.lock->watchAdButton->gameObject()->activeSelf() &&
           !l.lock->progressText->gameObject()->activeSelf() && l.choice->interactable;
  }
};

TEST_F(ModeLockTest, ThreeWatchedVideosOpenTheChoiceForGoodAndSharedKeysOpenTogether) {
  Ads();
  Lock theme = Make("Theme");
  Lock twin = Make("Theme");
  theme.panel->SetActive(true);
  twin.panel->SetActive(true);
  world.Tick(kFrame);
  EXPECT_TRUE(Locked(theme));
  EXPECT_EQ(theme.lock->progressText->text, "0/3");

  for (int video = 1; video <= 3; ++video) {
    // Stops the test if the press is refused, since the answer below would then have no video to
    // act on.
    ASSERT_TRUE(theme.lock->watchAdButton->Press());
    Answer(PresenterAnswer::Watch);
    EXPECT_EQ(OnDisk("Theme"), video) << "flushed";
    // The third video hides the counter, as Open checks after the loop, so its text is compared
    // only for 1/3 and 2/3.
    if (video < 3) {
      EXPECT_EQ(theme.lock->progressText->text, std::to_string(video) + "/3");
    }
  }
  EXPECT_TRUE(Open(theme));
  EXPECT_TRUE(AdmobAdsManager::NotifyReward.empty());

  // The twin refreshes the next time its panel shows.
  twin.panel->SetActive(false);
  twin.panel->SetActive(true);
  EXPECT_TRUE(Open(twin));
}

TEST_F(ModeLockTest, AVideoClosedEarlyOrNotShownCountsNothing) {
  Ads();
  Lock lock = Make("Snow");
  lock.panel->SetActive(true);
  world.Tick(kFrame);
  lock.lock->WatchRewardAd();
  Answer(PresenterAnswer::Close);
  Application::SetOfflineMode(true);
  // Offline this attempt shows no video, so even an answer of Watch must not count.
  lock.lock->WatchRewardAd();
  Answer(PresenterAnswer::Watch);
  EXPECT_EQ(PlayerPrefs::GetInt("Snow", 0), 0);
  EXPECT_EQ(lock.lock->progressText->text, "0/3");
}

TEST_F(ModeLockTest, TheStoredCountDecidesWhenThePanelShows) {
  // A choice is open when the stored count is at least the required one: 5 of 3 opens, 2 of 3 does
  // not. A requirement of 0 is met with nothing watched, and a negative count stays locked.
  struct Case {
    int stored;
    int required;
    bool open;
  } cases[] = {{5, 3, true}, {3, 3, true}, {2, 3, false}, {0, 0, true}, {-4, 3, false}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("Mode", c.stored);
    // Each row gets a new panel, which is shown for the first time only after the row's count is
    // stored.
    Lock lock = Make("Mode", c.required);
    lock.panel->SetActive(true);
    EXPECT_EQ(Open(lock), c.open) << c.stored << "/" << c.required;
    EXPECT_EQ(Locked(lock), !c.open) << c.stored << "/" << c.required;
  }
}

}  // namespace
}  // namespace rr
