/*
 * Opens and closes a screen that carries the banner component and checks what it asks of the ads
 * service. Each test builds a real service, lets it load, then activates a screen built inactive
 * and watches the half-second wait between opening and asking. Closing matters as much as opening:
 * it cancels a pending request and hides the medium banner, but leaves the adaptive one.
 */
#include "game/ads/med_banner_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/ads/admob_ads_manager.h"
#include "sdk/banner_view.h"
#include "sdk/mobile_ads_sdk.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

class MedBannerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::Reset();
    // These flags are static and would otherwise carry the banner state of an earlier test into
    // this one.
    AdmobAdsManager::isAdaptiveBannerLoaded = AdmobAdsManager::isMediumBannerLoaded = false;
    World::BuildScope scope(world);
    ads = GameObject::Create("AdService")->AddComponent<AdmobAdsManager>(true);
    ads->LovinInter = "inter-unit";
    ads->ADMOB_BANNER_AD_ID = "adaptive-unit";
    ads->ADMOB_MEDIUMBANNER_AD_ID = "mrec-unit";
  }
  void TearDown() override { Application::Reset(); }
  void Run(float seconds) {
    // Rounds to whole frames, so 0.3 s is three ticks and not two when the float quotient falls
    // just short.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.1f)); i < n; ++i) world.Tick(0.1f);
  }
  // A closed screen carrying the component, as a scene builds it.
  MedBannerManager* Screen(bool adaptive, bool medium, bool interstitial) {
    World::BuildScope scope(world);
    GameObject* screen = GameObject::Create("Screen");
    // Kept inactive until the flags are set, and so that the test decides the moment of opening.
    screen->SetActive(false);
    auto* banners = screen->AddComponent<MedBannerManager>();
    banners->AdaptiveBannerOnTop = adaptive;
    banners->MedBannerOnBottomLeft = medium;
    banners->ShowInterstitial = interstitial;
    return banners;
  }
  std::size_t ShowRequests() const { return net.Count(AdEventKind::ShowRequested, AdFormat::Interstitial); }

  LogCapture log;
  World world;
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
  AdmobAdsManager* ads = nullptr;
};

TEST_F(MedBannerManagerTest, AnOpenedScreenAsksForItsAdsHalfASecondLater) {
  Run(10);  // the service has started, both banners and the interstitial are loaded
  GameObject* screen = Screen(true, true, true)->gameObject();
  screen->SetActive(true);
  Run(0.4f);
  EXPECT_FALSE(ads->MediumBanner->info().onScreen());
  EXPECT_EQ(ShowRequests(), 0u);
  // Takes the total to 0.6 s, just past the wait; the check at 0.4 s was just before it.
  Run(0.2f);
  EXPECT_TRUE(ads->AdaptiveBanner->info().onScreen());
  EXPECT_EQ(ads->AdaptiveBanner->info().position, AdPosition::Top);
  EXPECT_TRUE(ads->MediumBanner->info().onScreen());
  EXPECT_EQ(ads->MediumBanner->info().position, AdPosition::BottomLeft);
  EXPECT_EQ(ShowRequests(), 1u);

  screen->SetActive(false);
  EXPECT_FALSE(ads->MediumBanner->info().onScreen());
  EXPECT_TRUE(ads->AdaptiveBanner->info().onScreen()) << "the adaptive banner stays";
}

TEST_F(MedBannerManagerTest, AScreenClosedWithinHalfASecondAsksForNothing) {
  Run(10);
  GameObject* screen = Screen(true, true, true)->gameObject();
  screen->SetActive(true);
  Run(0.3f);
  log.Clear();
  screen->SetActive(false);
  EXPECT_TRUE(log.Contains("Vok >> Admob:mediumBanner:Hide"));
  Run(2);
  EXPECT_FALSE(ads->AdaptiveBanner->info().onScreen());
  EXPECT_FALSE(ads->MediumBanner->info().onScreen());
  EXPECT_EQ(ShowRequests(), 0u);
  // The two requests are the first loads of the two banners at service start-up.
  EXPECT_EQ(net.Count(AdEventKind::LoadRequested, AdFormat::Banner), 2u) << "no banner was asked for";
}

// Both opening and closing are tried with the service destroyed, since each path would otherwise
// call it. No banner may be created either.
TEST_F(MedBannerManagerTest, WithoutTheServiceAScreenDoesNothing) {
  Destroy(ads->gameObject());
  Run(0.1f);
  GameObject* screen = Screen(true, true, true)->gameObject();
  screen->SetActive(true);
  EXPECT_NO_THROW(Run(1));
  screen->SetActive(false);
  EXPECT_TRUE(MobileAdsSdk::Get().Banners().empty());
}

}  // namespace
}  // namespace rr
