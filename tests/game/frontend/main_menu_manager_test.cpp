#include "game/frontend/main_menu_manager.h"

#include "engine/ui/image.h"
#include "game/foundation/pref_manager.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace rr {
namespace {

class MainMenuTest : public test::FrontendTest {
 protected:
  MainMenuManager* menu = nullptr;
  GameObject *home = nullptr, *mode = nullptr, *theme = nullptr, *weather = nullptr, *player = nullptr,
             *settings = nullptr, *spin = nullptr, *daily = nullptr, *exitPanel = nullptr, *overlay = nullptr;
  Text* cash = nullptr;
  Text* percent = nullptr;

  void Build() {
    World::BuildScope scope(world);
    GameObject* canvas = GameObject::Create("Canvas");
    menu = canvas->AddComponent<MainMenuManager>();
    auto panel = [&](const char* name) { return GameObject::Create(name, canvas->transform()); };
    menu->MainMenuPanel = home = panel("MainMenuPanel");
    menu->ModeSelectionPanel = mode = panel("ModeSelectionPanel");
    menu->ThemePanel = theme = panel("ThemePanel");
    menu->WeatherPanel = weather = panel("WeatherPanel");
    menu->PlayerPanel = player = panel("PlayerPanel");
    menu->SettingPanel = settings = panel("SettingPanel");
    menu->SpinPanel = spin = panel("SpinPanel");
    menu->DailyRewardPanel = daily = panel("DailyRewardPanel");
    menu->ExitPanel = exitPanel = panel("ExitPanel");
    menu->CashText = cash = MakeText("CashText", canvas->transform());
    overlay = panel("Loading");
    menu->loadingPanel.LoadingParent = overlay;
    menu->loadingPanel.LoadingFiller = GameObject::Create("Filler", overlay->transform())->AddComponent<Image>();
    menu->loadingPanel.LoadingProgressTxt = percent = MakeText("Percent", overlay->transform());
    // The times expected below rest on this value: a scene change keeps the overlay up for at
    // least these 3 s, and a panel switch takes 6 s.
    menu->loadingPanel.LoadingTime = 3;
  }
  // Builds the menu and lets it start.
  void Open() {
    Build();
    world.Tick(kFrame);
  }
  // A panel switch behind the overlay takes 6 s.
  void Switch() { Run(6.1f); }
  // Returns the first visible of these five panels, or null. Weather, settings, spin and exit are
  // not among them, so a check of the whole screen needs Shown.
  GameObject* Current() const {
    for (GameObject* p : {daily, mode, theme, player, home})
      if (p->activeSelf()) return p;
    return nullptr;
  }
  // Lists the visible panels in the fixed order below, overlay included. Comparing with a list of
  // one therefore also proves that the other nine are hidden.
  std::vector<GameObject*> Shown() const {
    std::vector<GameObject*> shown;
    for (GameObject* p : {home, mode, theme, weather, player, settings, spin, daily, exitPanel, overlay})
      if (p->activeSelf()) shown.push_back(p);
    return shown;
  }
};

TEST_F(MainMenuTest, EachEntryShowsOnlyHomeWithItInTheHistoryAndTheBalance) {
  PlayerPrefs::SetInt("Coins", 1500);
  Open();
  EXPECT_EQ(Shown(), std::vector<GameObject*>{home});
  ASSERT_EQ(menu->panelHistory.size(), 1u);
  EXPECT_EQ(menu->panelHistory[0].get(), home);
  EXPECT_EQ(cash->text, "1.5K");
  EXPECT_EQ(MainMenuManager::Instance.get(), menu);
}

TEST_F(MainMenuTest, TheChainStoresEachChoiceAndBackReturnsToTheTheme) {
  Open();
  menu->ShowModeSelectionPanel();
  Switch();
  EXPECT_EQ(Shown(), std::vector<GameObject*>{mode});
  menu->SelectMode("CollectRots");
  Switch();
  menu->SelectTheme("Day");
  Switch();
  EXPECT_EQ(Shown(), std::vector<GameObject*>{weather});
  EXPECT_EQ(Current(), nullptr) << "the weather panel is never current";
  menu->SelectWeather("Snow");
  Switch();
  EXPECT_EQ(Shown(), std::vector<GameObject*>{player});
  EXPECT_EQ(PrefManager::SelectedMode(), "CollectRots");
  EXPECT_EQ(PrefManager::SelectedTheme(), "Day");
  EXPECT_EQ(PrefManager::SelectedWeather(), "Snow");

  // Back from the player panel skips the weather panel and lands on the theme, and this step uses
  // up the history.
  menu->OnTapBack();
  EXPECT_EQ(Shown(), std::vector<GameObject*>{theme});
  EXPECT_TRUE(menu->panelHistory.empty());
  // Nothing remembered: the panel goes and the home panel comes back (hiding it alone once left
  // a blank menu with nothing to tap).
  menu->OnTapBack();
  EXPECT_EQ(Shown(), std::vector<GameObject*>{home});
}

TEST_F(MainMenuTest, TheOverlayRunsItsBarForSixSecondsWithNoPanelShown) {
  Open();
  menu->ShowModeSelectionPanel();
  world.Tick(kFrame);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{overlay});
  // stoi stops at the percent sign, so a text of 50% reads as 50.
  const int first = std::stoi(percent->text);
  EXPECT_LT(first, 5);
  Run(3);
  // Just over 3 of the 6 s have passed, so the bar is about half full; the tolerance of 1 takes up
  // the extra frame and the rounding.
  EXPECT_NEAR(std::stoi(percent->text), 50, 1);
  // Run rounds to whole frames: 2.98 s is 179 frames, which with the 1 and 180 before makes 360,
  // or 6 s, where the bar is full. The new panel is checked only after a few more frames, which
  // leaves room for float drift.
  Run(2.98f);
  EXPECT_EQ(percent->text, "100%");
  Run(0.1f);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{mode});
}

TEST_F(MainMenuTest, OverlayPanelsComeAndGoWithoutTheOverlay) {
  Open();
  menu->OnTapSettingBtn();
  EXPECT_EQ(Shown(), std::vector<GameObject*>{settings});
  // Closing the settings shows home again but leaves the history empty, unlike a freshly opened
  // menu, where it holds home.
  menu->TogglePanel(menu->SettingPanel, false);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{home});
  EXPECT_TRUE(menu->panelHistory.empty());

  menu->OnTapRewardBtn(true);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{daily});
  // While the daily panel is up this still points at home, the panel that the matching call with
  // false must show again.
  EXPECT_EQ(menu->lastActivePanel.get(), home);
  menu->OnTapRewardBtn(false);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{home});
  menu->OnTapSpinBtn(true);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{spin});
  menu->OnTapSpinBtn(false);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{home});
}

TEST_F(MainMenuTest, TheExitPanelCancelsHomeAndConfirmQuits) {
  Open();
  menu->ShowExitPanel();
  // ShowExitPanel goes through the timed overlay, so its panel can be checked only after the
  // switch; ManageExit takes effect at once.
  Switch();
  EXPECT_EQ(Shown(), std::vector<GameObject*>{exitPanel});
  // With false the call works as a toggle: it leaves a visible exit panel for home, and opens a
  // hidden one.
  menu->ManageExit(false);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{home});
  EXPECT_FALSE(Application::isQuitting());
  menu->ManageExit(false);  // not shown: opens it at once
  EXPECT_EQ(Shown(), std::vector<GameObject*>{exitPanel});
  menu->ManageExit(true);
  EXPECT_TRUE(Application::isQuitting());
}

TEST_F(MainMenuTest, FreeCoinsPayOneHundredOnceAndSaveIt) {
  // The service comes first, so a video is already loaded when the menu asks for one.
  AdmobAdsManager* ads = Ads();
  Open();
  menu->GetFreeCoins();
  menu->GetFreeCoins();  // a second tap replaces the slot; one video still pays once
  Answer(PresenterAnswer::Watch);
  EXPECT_EQ(PrefManager::Coins(), 45100);
  EXPECT_EQ(cash->text, "45.1K");
  EXPECT_TRUE(AdmobAdsManager::NotifyReward.empty());
  EXPECT_EQ(OnDisk("Coins"), 45100) << "credited and saved at once";

  // Offline nothing shows and nothing is paid.
  Application::SetOfflineMode(true);
  menu->GetFreeCoins();
  // Answer also runs the world for 10 s, so the unchanged balance rules out a late payment too.
  Answer(PresenterAnswer::Watch);
  EXPECT_EQ(PrefManager::Coins(), 45100);
  (void)ads;
}

TEST_F(MainMenuTest, FreeCoinsWithoutAnAdServiceDoNothing) {
  Open();
  menu->GetFreeCoins();
  // An empty callback shows that the tap left nothing behind for a later video to pay.
  EXPECT_TRUE(AdmobAdsManager::NotifyReward.empty());
  EXPECT_EQ(PrefManager::Coins(), 45000);
}

class MainMenuSceneLoadTest : public MainMenuTest {
 protected:
  int raidBuilds = 0;
  void SetUp() override {
    MainMenuTest::SetUp();
    SceneManager::Register(1, "MainMenu", [] {});
    // Unless a test stores another mode, the menu has to load this scene by default for the count
    // to rise.
    SceneManager::Register(2, "CollectRots", [this] { ++raidBuilds; });
  }
};

TEST_F(MainMenuSceneLoadTest, TheModeSceneTakesOverAfterLoadingTimeOrWhenASlowLoadReachesNinety) {
  struct Case {
    float loadSeconds;
    // The later of the overlay's 3 s and the load itself: a load of 0.25 s still waits until 3,
    // one of 5 s takes over at 5.
    float takesOverAt;
  } cases[] = {{0.25f, 3}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loadSeconds);
    raidBuilds = 0;
    SceneManager::SetSimulatedLoadSeconds(c.loadSeconds);
    // The previous round ended in the mode's scene, so each round activates the menu scene again
    // and builds a new menu.
    world.scenes().Activate(1);
    Open();
    menu->SwitchSceneAsync();
    // The two checks lie 0.2 s on either side of the expected moment, at 2.8 and 3.2 s for the
    // quick load.
    Run(c.takesOverAt - 0.2f);
    EXPECT_EQ(raidBuilds, 0);
    if (c.loadSeconds > 3) {
      EXPECT_EQ(percent->text, "100%") << "held full while the load catches up";
    }
    Run(0.4f);
    EXPECT_EQ(raidBuilds, 1);
  }
}

// PLAY again while the mode loads (a second Enter on its key, a panel switch from a shortcut)
// once left the first load queued and never allowed in, so every load behind it waited and the
// overlay stayed at 100% for good.
TEST_F(MainMenuSceneLoadTest, ASecondPlayOrPanelSwitchWhileLoadingStillLoadsTheModeOnce) {
  SceneManager::SetSimulatedLoadSeconds(0.25f);
  for (const char* second : {"play", "panel"}) {
    SCOPED_TRACE(second);
    raidBuilds = 0;
    world.scenes().Activate(1);
    Open();
    menu->SwitchSceneAsync();
    // One second is past the 0.25 s load but short of the 3 s wait, so the second action arrives
    // while the first load is still held back.
    Run(1);
    if (std::string(second) == "play")
      menu->SwitchSceneAsync();
    else
      menu->ShowThemePanel();
    // Six seconds in all are enough for a wrongly queued second load to be built and counted as
    // well.
    Run(5);
    EXPECT_EQ(raidBuilds, 1);
  }
}

TEST_F(MainMenuSceneLoadTest, AStoredModeThatNamesNoSceneReturnsHomeWithOneLogLine) {
  PrefManager::SetSelectedMode("Raid2019");
  world.scenes().Activate(1);
  Open();
  // Drops whatever was logged while the menu opened, so the count below covers only the failed
  // load.
  log.Clear();
  menu->SwitchSceneAsync();
  Run(1);
  EXPECT_EQ(Shown(), std::vector<GameObject*>{home});
  // Adding both levels accepts either an error or a warning, but a second line of either kind
  // fails.
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("Raid2019"));
  EXPECT_EQ(raidBuilds, 0);
}

}  // namespace
}  // namespace rr
