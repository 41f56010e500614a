// The ad service's AdMob side: start-up, banners, the app-open ad and its gate, the return from
// the background and the consent step, over the simulated network.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "game/ads/admob_ads_manager.h"
#include "game/ads/privacy_acceptor.h"
#include "sdk/app_open_ad.h"
#include "sdk/banner_view.h"
#include "sdk/consent_information.h"
#include "sdk/mobile_ads_sdk.h"
#include "sdk/consent_form.h"
#include "sdk/simulated_ad_network.h"
#include "sdk/user_messaging_platform.h"

namespace rr {
namespace {

// Runs the real service against a simulated network on a clock that only Tick advances, so waits
// of minutes cost little and event times can be compared with exact schedules.
class AdmobAdsManagerAdmobTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStatics(); }
  void TearDown() override { ResetStatics(); }
  // These values are static or stored, so they outlive a World. Left alone, a loaded flag or a
  // stored consent from one test would decide the next; tests that build a world for each row
  // therefore call this for each row too.
  static void ResetStatics() {
    Application::Reset();
    AdmobAdsManager::NotifyReward = nullptr;
    AdmobAdsManager::ForeGroundedAD = false;
    AdmobAdsManager::isAdaptiveBannerLoaded = false;
    AdmobAdsManager::isMediumBannerLoaded = false;
    PlayerPrefs::DeleteAll();
  }
  // The service as a scene sets it up, in the current world; Awake runs when the scope closes.
  static AdmobAdsManager* MakeService() {
    // The unit ids have to be set while the scope is open. Awake uses the configuration as soon as
    // the scope closes: the start-up test finds the test device id in place before a single frame
    // has run.
    World::BuildScope scope(World::Current());
    auto* ads = GameObject::Create("AdService")->AddComponent<AdmobAdsManager>(true);
    ads->LovinInter = "inter-unit";
    ads->LovinReward = "reward-unit";
    ads->ADMOB_BANNER_AD_ID = "adaptive-unit";
    ads->ADMOB_MEDIUMBANNER_AD_ID = "mrec-unit";
    ads->ADMOB_APPOPEN_AD_ID = "appopen-unit";
    ads->ADMOB_TEST_DEVICE_ID = "dev-phone";
    ads->UMP_TEST_DEVICE_HASHED_ID = ConsentInformation::HashedDeviceId();
    return ads;
  }
  void Configure(const char* text) {
    std::string error;
    // A failed ASSERT leaves only this helper, not the calling test, which carries on and is still
    // reported as failed.
    ASSERT_TRUE(net.Configure(text, &error)) << error;
  }
  void Run(float seconds, float dt = 0.1f) {
    // Rounded rather than truncated, because a float quotient just under a whole number would
    // otherwise lose a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) world.Tick(dt);
  }
  std::vector<AdNetworkEvent> Loads(const char* unit, AdEventKind kind = AdEventKind::LoadRequested) const {
    std::vector<AdNetworkEvent> out;
    // Results are grouped by format and not sorted by time. They come out in time order because
    // each unit id here belongs to one format only.
    for (AdFormat f : {AdFormat::Banner, AdFormat::AppOpen})
      for (const AdNetworkEvent& e : net.Events(kind, f))
        if (e.adUnitId == unit) out.push_back(e);
    return out;
  }
  // Seconds from each failed load of the unit to its next load request.
  std::vector<float> RetryGaps(const char* unit) const {
    // Pairs failure i with request i + 1, which holds only while a unit has one load in flight at
    // a time. A last failure with no request after it gives no gap, so eleven requests that all
    // fail give ten gaps.
    auto failed = Loads(unit, AdEventKind::LoadFailed);
    auto requested = Loads(unit);
    std::vector<float> gaps;
    for (std::size_t i = 0; i + 1 < requested.size() && i < failed.size(); ++i)
      gaps.push_back(static_cast<float>(requested[i + 1].time - failed[i].time));
    return gaps;
  }
  int AppOpensShown() const { return static_cast<int>(net.Count(AdEventKind::Displayed, AdFormat::AppOpen)); }

  // Declared before the world, so it is already capturing when the world is built and outlives it.
  // The two references below need the world first, and stay bound to this one even while a test
  // makes another world current.
  LogCapture log;
  World world;
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
  MobileAdsSdk& admob = world.System<MobileAdsSdk>();
};

TEST_F(AdmobAdsManagerAdmobTest, StartUpLoadsTheAppOpenAdAtOnceAndBothBannersFiveSecondsLater) {
  AdmobAdsManager* ads = MakeService();
  EXPECT_EQ(admob.requestConfiguration().TestDeviceIds, std::vector<std::string>{"dev-phone"});
  Run(0.6f);  // AdMob reports after its 0.5 s start-up
  ASSERT_TRUE(ads->isAdmobInitialized);
  EXPECT_TRUE(log.Contains("Vok >> Admob:Initialized"));
  EXPECT_TRUE(log.Contains("Vok >> Adapter: SimulatedAdNetworkAdapter state=Ready desc=Ready"));
  ASSERT_EQ(Loads("appopen-unit").size(), 1u);
  // The tolerance is one 0.1 s frame and a little for rounding, since an event can only be handled
  // on a frame.
  EXPECT_NEAR(Loads("appopen-unit")[0].time, 0.5, 0.11);
  EXPECT_TRUE(log.Contains("Vok >> AppOpen Loading: appopen-unit"));
  // Takes the clock to 6.6 s: the banners are requested at 0.5 + 5 = 5.5 s and need another 0.5 s
  // to load.
  Run(6);
  ASSERT_EQ(Loads("adaptive-unit").size(), 1u);
  ASSERT_EQ(Loads("mrec-unit").size(), 1u);
  EXPECT_NEAR(Loads("adaptive-unit")[0].time, 5.5, 0.11);
  EXPECT_NEAR(Loads("mrec-unit")[0].time, 5.5, 0.11);
  EXPECT_TRUE(AdmobAdsManager::isAdaptiveBannerLoaded);
  EXPECT_TRUE(AdmobAdsManager::isMediumBannerLoaded);
  EXPECT_TRUE(ads->primaryAppOpen.IsLoaded);
  EXPECT_FALSE(ads->AdaptiveBanner->info().onScreen()) << "banners wait for a screen to ask";
  EXPECT_EQ(ads->AdaptiveBanner->info().position, AdPosition::TopLeft);

  ads->ShowAdaptiveBanner(AdPosition::Top);
  ads->ShowMediumBanner(AdPosition::BottomLeft);
  EXPECT_TRUE(ads->AdaptiveBanner->info().onScreen());
  EXPECT_EQ(ads->AdaptiveBanner->info().position, AdPosition::Top);
  EXPECT_TRUE(ads->MediumBanner->info().onScreen());
  ads->HideMediumBannerEvent();
  EXPECT_FALSE(ads->MediumBanner->info().onScreen());
  EXPECT_TRUE(log.Contains("Vok >> Admob:mediumBanner:Hide"));
}

TEST_F(AdmobAdsManagerAdmobTest, AdaptiveBannerReloadsItselfNinetySecondsAfterEachLoad) {
  AdmobAdsManager* ads = MakeService();
  Run(7);
  ads->ShowAdaptiveBanner(AdPosition::Top);
  Run(100);
  auto loads = Loads("adaptive-unit");
  // The clock stands at 107 s. The first reload came at about 96 s and the one after it is not due
  // until about 187 s, so exactly two requests are expected.
  ASSERT_EQ(loads.size(), 2u);
  // Loaded at 6.0 (0.5 s latency, handled the frame after), reloaded in place 90 s on.
  EXPECT_NEAR(loads[1].time - loads[0].time, 90.6, 0.21);
  EXPECT_TRUE(ads->AdaptiveBanner->info().onScreen()) << "the reload keeps the banner up";
  EXPECT_EQ(Loads("mrec-unit").size(), 1u) << "the medium rectangle has no forced reload";
}

TEST_F(AdmobAdsManagerAdmobTest, BannersRetryAfterFiveAndThreeMoreEachTimeUpTo25ThenGiveUp) {
  struct Case {
    const char* unit;
    const char* giveUpLine;
  } cases[] = {{"adaptive-unit", "Vok >> adaptiveBanner: Max retries reached \u2192 giving up until next trigger"},
               {"mrec-unit", "MRec \u2192 Giving up after 10 attempts"}};
  Configure("banner.fill=0,banner.latency=0");
  AdmobAdsManager* ads = MakeService();
  // The ten delays add up to 193 s after the first request at 5.5 s, so the last retry falls near
  // 200 s. The remaining 100 s would expose an eleventh.
  Run(300, 0.05f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    const std::vector<float> gaps = RetryGaps(c.unit);
    // Retry n waits 5 + 3n seconds, capped at 25: the sixth waits 23, and the seventh would wait
    // 26 and is held at 25.
    const float expected[] = {8, 11, 14, 17, 20, 23, 25, 25, 25, 25};
    ASSERT_EQ(gaps.size(), 10u) << "no eleventh retry";
    // Each failure is handled in the frame after it arrives.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(gaps[i], expected[i] + 0.05f, 0.06f) << "retry " << i + 1;
    EXPECT_EQ(log.CountContaining(c.giveUpLine), 1u);
  }
  EXPECT_TRUE(log.Contains("Vok >> adaptiveBanner: Retry #1/10 scheduled in 8.0s"));
  EXPECT_TRUE(log.Contains("MRec \u2192 Retry #10/10 in 25.0s"));
  EXPECT_TRUE(log.Contains("Vok >> Admob:MRec:Failed - Code=204, Message=No fill"));
  // Giving up clears the counters; otherwise the next request would begin with its retries already
  // used up.
  EXPECT_EQ(ads->adaptiveRetryCount, 0);
  EXPECT_EQ(ads->mediumRetryCount, 0);

  // The next request starts again, with a fresh count.
  ads->ShowAdaptiveBanner(AdPosition::Top);
  ads->ShowMediumBanner(AdPosition::BottomLeft);
  Run(5, 0.05f);
  // One first request and ten retries make eleven, and the show adds the twelfth. Its failure
  // schedules a retry 8 s away, beyond these 5 s, so the count stands at 1.
  EXPECT_EQ(Loads("adaptive-unit").size(), 12u);
  EXPECT_EQ(Loads("mrec-unit").size(), 12u);
  EXPECT_EQ(ads->adaptiveRetryCount, 1);
  EXPECT_EQ(ads->mediumRetryCount, 1);
}

TEST_F(AdmobAdsManagerAdmobTest, AppOpenRetriesDoubleTo30SecondsWithoutEnd) {
  Configure("appopen.fill=0,appopen.latency=0");
  AdmobAdsManager* ads = MakeService();
  Run(130);
  const std::vector<float> gaps = RetryGaps("appopen-unit");
  // The delay starts at 2 s and is doubled before each use, so the first wait is 4 s; after 16 the
  // next would be 32 and is capped at 30. The six waits total 118 s, within the 130 s run.
  const float expected[] = {4, 8, 16, 30, 30, 30};
  ASSERT_GE(gaps.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(gaps[i], expected[i], 0.11f) << "retry " << i + 1;
  EXPECT_EQ(ads->primaryAppOpen.RetryDelay, 30.0f);

  Configure("appopen.fill=1");
  // Long enough to outlast a full 30 s wait that may have just begun when the fill setting
  // changed.
  Run(31);
  EXPECT_TRUE(ads->primaryAppOpen.IsLoaded);
  EXPECT_EQ(ads->primaryAppOpen.RetryDelay, 2.0f) << "back to 2 s after a load";
}

// The slot's loading flag was never set, so each show or resume started one more load and one
// more retry chain: now a load in flight is marked and no second one starts.
TEST_F(AdmobAdsManagerAdmobTest, ShowsAndResumesDuringALoadStartNoSecondLoad) {
  // The load begins at 0.5 s and takes 3 s, so it is still in flight at 1 s. The loop below runs
  // no frames, so every one of its calls meets that same load.
  Configure("appopen.latency=3,pause_app=0");
  AdmobAdsManager* ads = MakeService();
  Run(1);
  ASSERT_TRUE(ads->primaryAppOpen.IsLoading);
  for (int i = 0; i < 3; ++i) {
    ads->ShowAppOpenAd();
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    ads->LoadAppOpenAd();
  }
  Run(3);
  EXPECT_EQ(Loads("appopen-unit").size(), 1u);
  EXPECT_FALSE(ads->primaryAppOpen.IsLoading);
  EXPECT_TRUE(ads->primaryAppOpen.IsLoaded);
}

TEST_F(AdmobAdsManagerAdmobTest, AClosedAppOpenAdIsDestroyedWhenTheNextOneReplacesIt) {
  Configure("ad_seconds=0");
  AdmobAdsManager* ads = MakeService();
  Run(1);
  // Holding a reference keeps the first ad alive after the service lets go of it. Its destroyed
  // state can then still be read, and a new ad cannot reuse its address and pass for the old one.
  std::shared_ptr<AppOpenAd> first = ads->primaryAppOpen.Ad;
  ASSERT_TRUE(first);
  ads->ShowAppOpenAd();
  // The flag is up as soon as the call returns, before any frame or display event.
  EXPECT_TRUE(ads->isAppOpenShowing);
  EXPECT_TRUE(log.Contains("Vok >> AppOpen Showing: appopen-unit"));
  Run(1);
  EXPECT_EQ(AppOpensShown(), 1);
  EXPECT_FALSE(ads->isAppOpenShowing);
  ASSERT_TRUE(ads->primaryAppOpen.Ad);
  EXPECT_NE(ads->primaryAppOpen.Ad, first) << "the close loaded the next ad";
  EXPECT_TRUE(first->isDestroyed());
  EXPECT_EQ(ads->lastFullScreenAdCloseTime, -100.0f) << "an app-open close does not block app-open ads";
}

TEST_F(AdmobAdsManagerAdmobTest, NoAppOpenWithin15SecondsOfAFullScreenAdsClose) {
  Configure("ad_seconds=1,pause_app=0");
  AdmobAdsManager* ads = MakeService();
  Run(10);
  ads->ShowRewardedAd();
  Run(2);
  auto hidden = net.Events(AdEventKind::Hidden, AdFormat::Rewarded);
  ASSERT_EQ(hidden.size(), 1u);
  // Counts from the recorded close and not from the show, so the clock lands 10 s after it, to the
  // nearest frame, and the logged figure is predictable.
  Run(static_cast<float>(hidden[0].time + 10.0 - world.time().unscaledTime));
  ads->ShowAppOpenAd();
  EXPECT_TRUE(log.Contains("Vok >> Skipping AppOpen \u2014 only 10.0s since last fullscreen ad"));
  Run(0.5f);
  EXPECT_EQ(AppOpensShown(), 0);
  // 10 + 0.5 + 5.5 = 16 s since the close, just past the 15 s limit.
  Run(5.5f);  // T + 16
  ads->ShowAppOpenAd();
  Run(0.5f);
  EXPECT_EQ(AppOpensShown(), 1);
}

TEST_F(AdmobAdsManagerAdmobTest, TheReturnFromAMaxAdShowsNoAppOpenAndTheNextReturnMay) {
  struct Case {
    const char* settings;
  } cases[] = {{"ad_seconds=0,pause_app=0"}, {"ad_seconds=0,pause_app=1"}};
  // Each row gets its own world, made current before the reset and the service. The fixture's net
  // and Run still belong to the outer world, hence the local n and run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    World w;
    w.MakeCurrent();
    ResetStatics();
    ASSERT_TRUE(w.System<SimulatedAdNetwork>().Configure(c.settings));
    SimulatedAdNetwork& n = w.System<SimulatedAdNetwork>();
    auto run = [&](float s) {
      for (int i = 0; i < static_cast<int>(std::lround(s / 0.1f)); ++i) w.Tick(0.1f);
    };
    AdmobAdsManager* ads = MakeService();
    run(10);
    ads->ShowInterstitial();
    run(1);
    EXPECT_EQ(n.Count(AdEventKind::Hidden, AdFormat::Interstitial), 1u);
    // With pause_app=0 the return comes only after this wait, so the 15 s rule cannot be what
    // holds the app-open ad back there.
    run(20);  // past the 15 s block
    // A full-screen ad that pauses the game returns from it by itself; otherwise the phone's
    // own trip to the background does.
    if (!n.settings().pauseApp) {
      Application::NotifyPause(true);
      Application::NotifyPause(false);
    }
    EXPECT_FALSE(AdmobAdsManager::ForeGroundedAD) << "the return re-arms the check";
    run(1);
    EXPECT_EQ(n.Count(AdEventKind::Displayed, AdFormat::AppOpen), 0u);
    // The first return used up the flag that marks a return from an ad, so this one counts as an
    // ordinary resume and may show.
    Application::NotifyPause(true);
    Application::NotifyPause(false);
    EXPECT_TRUE(log.Contains("Vok >> App resumed (from background). Checking AppOpen..."));
    run(1);
    EXPECT_EQ(n.Count(AdEventKind::Displayed, AdFormat::AppOpen), 1u);
    // The outer world has to be current again before w is destroyed, because the next row and the
    // tear-down work on whatever world is current.
    world.MakeCurrent();
  }
}

TEST_F(AdmobAdsManagerAdmobTest, AppOpenNeverOverAnotherFullScreenAd) {
  Configure("answer=wait,pause_app=0");
  AdmobAdsManager* ads = MakeService();
  Run(10);
  ads->ShowInterstitial();
  Run(0.5f);
  ASSERT_TRUE(net.isShowingFullScreenAd());
  ads->ShowAppOpenAd();
  Run(0.5f);
  EXPECT_EQ(AppOpensShown(), 0);
  EXPECT_FALSE(ads->isAppOpenShowing) << "the refused show ends at once";
  // The one presentation is the interstitial, so the app-open ad never reached the screen.
  EXPECT_EQ(net.scriptedPresenter().presentedCount(), 1);
  Run(5);
  EXPECT_TRUE(ads->primaryAppOpen.IsLoaded) << "the discarded ad is replaced";
}

// Banner events and app-open content events arrive on the SDK's thread; the service touches
// its fields only from the main thread, in the frame after. The main thread reads them between
// frames here, so a handler that wrote them directly would be reported under ThreadSanitizer.
TEST_F(AdmobAdsManagerAdmobTest, ThreadTest_BannerAndAppOpenEventsReachTheServiceOnTheMainThread) {
  // Half the banner loads fail, so the success and the failure handlers both run many times during
  // the 300 simulated seconds.
  Configure("ad_seconds=0.2,banner.fill=0.5,seed=3");
  AdmobAdsManager* ads = MakeService();
  int seen = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    world.Tick(0.1f);
    // Adding the fields up makes the main thread really read each of them on every frame, which
    // gives ThreadSanitizer an access to compare with any write from the callback thread.
    seen += AdmobAdsManager::isAdaptiveBannerLoaded + AdmobAdsManager::isMediumBannerLoaded + ads->isAppOpenShowing +
            ads->adaptiveRetryCount + ads->mediumRetryCount;
    // Tries at frames 100, 300 and so on up to 2900: fifteen attempts 20 s apart, of which at
    // least ten must display.
    if (frame % 200 == 100) ads->ShowAppOpenAd();
    if (frame % 50 == 0) ads->ShowMediumBanner(AdPosition::BottomLeft);
  }
  EXPECT_GT(seen, 0);
  EXPECT_GE(AppOpensShown(), 10);
  EXPECT_GT(net.Count(AdEventKind::LoadFailed, AdFormat::Banner), 0u);
  // Shows that callbacks did pass through the other thread; without them the test would pass and
  // prove nothing.
  EXPECT_GT(admob.callbackThread().completedTasks(), 20u);
}

// Stands in for the splash screen. Awake registers it in the static pointer through which privacy
// acceptance is delivered, and the counter shows how often that happened.
class TestSplash final : public Behaviour, public IPrivacyAcceptor {
 public:
  int accepted = 0;
  void Awake() override { IPrivacyAcceptor::Current = this; }
  void OnAcceptPrivacy() override { ++accepted; }
};

TEST_F(AdmobAdsManagerAdmobTest, ConsentObtainedThroughTheFormStoresItAndAcceptsPrivacyOnTheSplash) {
  TestSplash* splash;
  {
    World::BuildScope scope(world);
    splash = GameObject::Create("Splash")->AddComponent<TestSplash>();
  }
  AdmobAdsManager* ads = MakeService();
  Run(1);
  ads->GetGDPR_Consent();  // the debug settings place this phone in the EEA
  Run(5);
  EXPECT_EQ(UserMessagingPlatform::Get().formShows(), 1);
  EXPECT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::Obtained);
  EXPECT_EQ(PlayerPrefs::GetInt("GDPRConsentAd"), 1);
  EXPECT_TRUE(ads->_consentForm != nullptr);
  EXPECT_EQ(splash->accepted, 1);
  EXPECT_EQ(UserMessagingPlatform::Get().formLoads(), 2) << "the form is loaded again after it was shown";
}

TEST_F(AdmobAdsManagerAdmobTest, ConsentStepEndsOnAnyErrorAndAdsKeepRunning) {
  struct Case {
    const char* settings;
    const char* hashedId;  // empty: this phone's
    const char* line;
    int stored;
  } cases[] = {
      {"consent_region=other", "not-this-phone", nullptr, 0},  // no form available: nothing to do
      {"consent_error=1", "", "Error On OnConsentInfoUpdated", 0},
      {"consent_form=fail", "", "Error On OnLoadConsentForm", 0},
      {"consent_answer=fail", "", "Error On OnShowForm", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    World w;
    w.MakeCurrent();
    ResetStatics();
    // The capture belongs to the fixture and spans all rows; an error line from an earlier row
    // could otherwise satisfy this one.
    log.Clear();
    ASSERT_TRUE(w.System<SimulatedAdNetwork>().Configure(c.settings));
    AdmobAdsManager* ads = MakeService();
    // Replacing the id after Awake still works because the consent step has not begun.
    if (*c.hashedId) ads->UMP_TEST_DEVICE_HASHED_ID = c.hashedId;
    for (int i = 0; i < 10; ++i) w.Tick(0.1f);
    ads->GetGDPR_Consent();
    // Eleven seconds in all, well past the 6 s at which the banners finish loading, so a consent
    // error that stopped the ads would show below.
    for (int i = 0; i < 100; ++i) w.Tick(0.1f);
    if (c.line) {
      EXPECT_TRUE(log.Contains(c.line));
    }
    EXPECT_EQ(PlayerPrefs::GetInt("GDPRConsentAd"), c.stored);
    EXPECT_TRUE(AdmobAdsManager::isAdaptiveBannerLoaded);
    world.MakeCurrent();
  }
}

TEST_F(AdmobAdsManagerAdmobTest, ConsentNotRequiredIsStoredWithoutAForm) {
  AdmobAdsManager* ads = MakeService();
  Run(1);
  // Calls the handler directly with a form and no error, so only the consent status differs
  // between this call and the later one: unknown stores nothing, not required stores 1.
  ads->OnLoadConsentForm(std::make_shared<ConsentForm>(), std::nullopt);  // status still unknown
  EXPECT_EQ(PlayerPrefs::GetInt("GDPRConsentAd"), 0);
  ConsentInformation::Update({}, nullptr);
  Run(1);
  ASSERT_EQ(ConsentInformation::ConsentStatus(), ConsentStatus::NotRequired);
  ads->OnLoadConsentForm(std::make_shared<ConsentForm>(), std::nullopt);
  EXPECT_EQ(PlayerPrefs::GetInt("GDPRConsentAd"), 1);
  EXPECT_EQ(UserMessagingPlatform::Get().formShows(), 0);
}

TEST_F(AdmobAdsManagerAdmobTest, EverySdkCallFailingNeverCrashesAndNothingStaysStuck) {
  // Declared outside the block so that the macro can assign it, but it points into w and is used
  // only while w exists.
  AdmobAdsManager* broken = nullptr;
  {
    World w;  // broken from the start
    w.MakeCurrent();
    ASSERT_TRUE(w.System<SimulatedAdNetwork>().Configure("bridge_throws=1"));
    EXPECT_NO_THROW(broken = MakeService());
    EXPECT_NO_THROW(for (int i = 0; i < 100; ++i) w.Tick(0.1f));
    EXPECT_FALSE(broken->isAdmobInitialized);
    world.MakeCurrent();
  }

  AdmobAdsManager* ads = MakeService();  // works, then the bridge breaks
  Run(7);
  ASSERT_TRUE(AdmobAdsManager::isMediumBannerLoaded);
  Configure("bridge_throws=1");
  EXPECT_NO_THROW(ads->ShowAdaptiveBanner(AdPosition::Top));
  EXPECT_NO_THROW(ads->ShowMediumBanner(AdPosition::BottomLeft));
  EXPECT_TRUE(log.Contains("MRec Error: SDK bridge unavailable: BannerView.SetPosition"));
  EXPECT_NO_THROW(ads->ShowAppOpenAd());
  EXPECT_NO_THROW(ads->GetGDPR_Consent());
  EXPECT_NO_THROW(ads->HideAdaptiveBannerEvent());
  EXPECT_NO_THROW(ads->HideMediumBannerEvent());
  // The reload falls due about 90 s after the load at 6 s; 7 + 100 s takes the clock beyond it.
  EXPECT_NO_THROW(Run(100));  // the adaptive banner's forced reload fails inside the frame loop
  EXPECT_FALSE(ads->isAppOpenShowing);
  EXPECT_FALSE(ads->isAdaptiveBannerLoading);

  Configure("bridge_throws=0");
  ads->ShowAdaptiveBanner(AdPosition::Top);
  // Covers a longest possible app-open retry wait of 30 s, with room for the load itself.
  Run(35);
  EXPECT_TRUE(AdmobAdsManager::isAdaptiveBannerLoaded);
  EXPECT_TRUE(ads->primaryAppOpen.IsLoaded);
  ads->ShowAppOpenAd();
  Run(6);
  // The single display also shows that the attempt made while the bridge was failing never reached
  // the screen.
  EXPECT_EQ(AppOpensShown(), 1);
}

TEST_F(AdmobAdsManagerAdmobTest, OfflineAdmobWaitsAndStartsOnTheNextAttempt) {
  // Set before the service is built, so that its own start-up already finds the device offline.
  Application::SetOfflineMode(true);
  AdmobAdsManager* ads = MakeService();
  Run(10);
  EXPECT_FALSE(ads->isAdmobInitialized);
  ads->ShowAppOpenAd();
  ads->ShowAdaptiveBanner(AdPosition::Top);
  Run(1);
  // A show made before AdMob has started must not send a request either.
  EXPECT_TRUE(Loads("appopen-unit").empty());
  EXPECT_TRUE(Loads("adaptive-unit").empty());
  Application::SetOfflineMode(false);
  ads->TryingtoInitializedAgain();
  // Start-up takes 0.5 s, the banner delay 5 s and the load 0.5 s, so 7 s is enough when counted
  // from this new attempt.
  Run(7);
  EXPECT_TRUE(ads->isAdmobInitialized);
  EXPECT_TRUE(AdmobAdsManager::isAdaptiveBannerLoaded);
}

}  // namespace
}  // namespace rr
