/*
 * Runs the splash sequence against a simulated clock, scene loader and ad network until the main
 * menu becomes the active scene. SetUp registers scene 0 as an empty splash and scene 1 as a menu
 * that counts how often it is built; a test then activates scene 0, calls Build to create the
 * splash and its two panels, and advances time. What the splash depends on from the start, such as
 * the privacy flag or the load time, is set before Build.
 */
#include "game/frontend/splash_script.h"

#include "sdk/simulated_ad_network.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace rr {
namespace {

class SplashTest : public test::FrontendTest {
 protected:
  SplashScript* splash = nullptr;
  GameObject* privacy = nullptr;
  GameObject* loading = nullptr;
  int menuBuilds = 0;

  void SetUp() override {
    FrontendTest::SetUp();
    SceneManager::Register(0, "Splash", [] {});
    SceneManager::Register(1, "MainMenu", [this] {
      ++menuBuilds;
      GameObject::Create("Menu");
    });
  }
  void Build() {
    World::BuildScope scope(world);
    GameObject* host = GameObject::Create("SplashScript");
    splash = host->AddComponent<SplashScript>();
    privacy = GameObject::Create("PrivacyPanel");
    loading = GameObject::Create("LoadingPanel");
    splash->privacyPanel = privacy;
    splash->LoadingPanel = loading;
  }
  bool MenuShown() const { return SceneManager::GetActiveScene().name == "MainMenu"; }
};

TEST_F(SplashTest, TheMenuTakesOverAtTenSecondsOrWhenItsSlowerLoadCompletes) {
  // The menu waits for the later of ten seconds and the load: a 0.25 s load still shows it at 10,
  // a 14 s load at 14. The checks fall about 0.1 s before and after that moment.
  struct Case {
    float loadSeconds;
    float shownBy;  // seconds after the splash starts
  } cases[] = {{0.25f, 10}, {14, 14}};
  for (const Case& c : cases) {
    SceneManager::SetSimulatedLoadSeconds(c.loadSeconds);
    world.scenes().Activate(0);
    Build();
    Run(c.shownBy - 0.1f);
    EXPECT_FALSE(MenuShown()) << c.loadSeconds;
    Run(0.2f);
    EXPECT_TRUE(MenuShown()) << c.loadSeconds;
  }
}

TEST_F(SplashTest, FirstLaunchShowsThePrivacyPanelAndAcceptingStartsNoSecondLoad) {
  world.scenes().Activate(0);
  Build();
  world.Tick(kFrame);
  EXPECT_TRUE(splash->isLoading) << "the sequence runs underneath";
  EXPECT_TRUE(privacy->activeSelf());
  EXPECT_FALSE(loading->activeSelf());

  Run(3);
  // Keeping the handle lets the test tell that accepting carries on with the same load instead of
  // starting another.
  auto load = splash->asyncLoad;
  splash->OnAcceptPrivacy();
  EXPECT_EQ(OnDisk("PrivacyAccepted"), 1) << "stored and flushed";
  EXPECT_FALSE(privacy->activeSelf());
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_EQ(splash->asyncLoad, load);
  // 3 s before accepting plus 7.2 s after it passes the ten-second mark, which would not be enough
  // if accepting restarted the wait.
  Run(7.2f);
  EXPECT_TRUE(MenuShown()) << "still at 10 s from the start";
  EXPECT_EQ(menuBuilds, 1);
}

TEST_F(SplashTest, AnAcceptedPrivacyGoesStraightToTheLoadingScreen) {
  PlayerPrefs::SetInt("PrivacyAccepted", 1);
  world.scenes().Activate(0);
  Build();
  world.Tick(kFrame);
  EXPECT_FALSE(privacy->activeSelf());
  EXPECT_TRUE(loading->activeSelf());
}

TEST_F(SplashTest, TheAppOpenAdIsOfferedAtEightSecondsOnlyWhenTheServiceExists) {
  world.scenes().Activate(0);
  AdmobAdsManager* ads = nullptr;
  {
    World::BuildScope scope(world);
    ads = GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>(true);
    ads->ADMOB_APPOPEN_AD_ID = "appopen-unit";
  }
  Build();
  const SimulatedAdNetwork& network = SimulatedAdNetwork::Get();
  Run(7.9f);
  EXPECT_EQ(network.Count(AdEventKind::ShowRequested, AdFormat::AppOpen), 0u);
  Run(0.2f);
  EXPECT_EQ(network.Count(AdEventKind::ShowRequested, AdFormat::AppOpen), 1u);
  EXPECT_TRUE(log.Contains("Vok >> AppOpen Showing: appopen-unit"));
  EXPECT_FALSE(MenuShown());
  Run(2);
  EXPECT_TRUE(MenuShown());
  EXPECT_TRUE(AdmobAdsManager::Instance) << "the service outlives the splash";
  // The ad service survives the scene change, so it has to be destroyed by hand before the second
  // half can run without it.
  world.Destroy(ads->gameObject());
  world.Tick(kFrame);

  // Without it the offer passes silently.
  world.scenes().Activate(0);
  log.Clear();
  Build();
  Run(10.2f);
  EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
  EXPECT_TRUE(MenuShown());
}

TEST_F(SplashTest, ThePolicyLinkOpensItsAddressAndABlankOneOnlyWarns) {
  world.scenes().Activate(0);
  Build();
  world.Tick(kFrame);
  // Text made only of spaces, tabs or newlines counts as blank too, so it must be refused like an
  // empty string.
  for (const char* blank : {"", "   ", "\t\n"}) {
    log.Clear();
    splash->OnPrivacyPolicyClicked(blank);
    EXPECT_EQ(log.CountContaining("Privacy URL is not set."), 1u);
  }
  EXPECT_EQ(Application::openedURLCount(), 0);
  EXPECT_FALSE(MenuShown());
  splash->OnPrivacyPolicyClicked("https://example.com/privacy");
  EXPECT_EQ(Application::lastOpenedURL(), "https://example.com/privacy");
}

}  // namespace
}  // namespace rr
