/*
 * Drives the ads service through simulated time: a test builds the service in a World, ticks
 * frames, and then reads what the simulated network, the two SDK doubles and the log recorded.
 * Time passes only through Tick, so retry gaps and start-up delays come out the same on every run,
 * to within one frame. The reward and close callbacks, the foreground flag and the service
 * instance are static and outlive a World, which is why the fixture clears slots around each test.
 * Tests that build a second World must make it current before they create a service, and hand
 * control back to the fixture's world afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/ads/admob_ads_manager.h"
#include "sdk/firebase_analytics_sdk.h"
#include "sdk/max_mediation_sdk.h"
#include "sdk/mobile_ads_sdk.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

// Member order matters here: net and max are references obtained from world, so world has to be
// constructed first. log is declared before world, so it is already capturing while the world is
// built and still exists while the world is destroyed.
class AdmobAdsManagerTest : public ::testing::Test {
 protected:
  // The callbacks set by tests capture locals by reference. They are cleared on both sides of a
  // test so that no later test can call into a stack frame that has gone.
  void SetUp() override { ResetStatics(); }
  void TearDown() override {
    ResetStatics();
    // Registered scene builders are held in static state too; left in place they would still
    // answer to their index in the next test.
    SceneManager::ClearRegistry();
  }
  static void ResetStatics() {
    Application::Reset();
    AdmobAdsManager::NotifyReward = nullptr;
    AdmobAdsManager::NotifyRewardedAdClosed = nullptr;
    AdmobAdsManager::ForeGroundedAD = false;
  }

  // The service as a scene sets it up; Awake runs when the build scope closes.
  static AdmobAdsManager* MakeService(bool debugMode = true, const char* interUnit = "inter-unit") {
    // Builds into the current world, not the fixture's member, so the same helper serves tests
    // that run a second World. The ad unit ids are assigned while the scope is open, which means
    // Awake already sees them.
    World::BuildScope scope(World::Current());
    auto* ads = GameObject::Create("AdService")->AddComponent<AdmobAdsManager>(debugMode);
    ads->LovinInter = interUnit;
    ads->LovinReward = "reward-unit";
    ads->ADMOB_APPOPEN_AD_ID = "appopen-unit";
    ads->ADMOB_BANNER_AD_ID = "adaptive-unit";
    ads->ADMOB_MEDIUMBANNER_AD_ID = "mrec-unit";
    return ads;
  }
  // ASSERT_TRUE leaves only this helper when the text is rejected; the calling test carries on
  // with a recorded failure.
  void Configure(const char* text) {
    std::string error;
    ASSERT_TRUE(net.Configure(text, &error)) << error;
  }
  // Adding 0.5 before the cast rounds to the nearest frame count. A quotient that lands just under
  // a whole number would otherwise lose a frame: 1.5 s at 0.1 s must give 15 ticks.
  void Run(float seconds, float dt = 0.1f) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Tick(dt);
  }
  // Started, with both ads loaded.
  AdmobAdsManager* ReadyService() {
    // Ten seconds cover the MAX start-up at 0.5 s and the first loads at about 8.5 s. The checks
    // are EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    AdmobAdsManager* ads = MakeService();
    Run(10);
    EXPECT_TRUE(ads->isAdsInitialized);
    EXPECT_TRUE(net.IsReady(AdFormat::Rewarded, "reward-unit"));
    return ads;
  }
  // Seconds from each failed load to the next load request of that format.
  std::vector<float> RetryGaps(AdFormat format) const {
    auto failed = net.Events(AdEventKind::LoadFailed, format);
    auto requested = net.Events(AdEventKind::LoadRequested, format);
    std::vector<float> gaps;
    // Request 0 leads to failure 0, which leads to request 1, so failure i is paired with request
    // i + 1. Six requests that all fail give five gaps; the last failure has no following request
    // and is left out.
    for (std::size_t i = 0; i + 1 < requested.size() && i < failed.size(); ++i)
      gaps.push_back(static_cast<float>(requested[i + 1].time - failed[i].time));
    return gaps;
  }

  LogCapture log;
  World world;
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
  MaxMediationSdk& max = world.System<MaxMediationSdk>();
};

// Going from scene 0 to 1 and back runs MakeService three times. The first service has to survive
// as the same object, and the two later copies must neither replace it nor start the SDKs again.
TEST_F(AdmobAdsManagerTest, OneServiceSurvivesSceneLoadsAndStartsOnce) {
  SceneManager::Register(0, "Splash", [] { MakeService(); });
  SceneManager::Register(1, "MainMenu", [] {
    MakeService();
    GameObject::Create("MenuOnly");
  });
  SceneManager::LoadScene(0);
  world.Tick(0.1f);
  AdmobAdsManager* first = AdmobAdsManager::Instance.get();
  ASSERT_NE(first, nullptr);
  SceneManager::LoadScene(1);
  world.Tick(0.1f);
  SceneManager::LoadScene(0);
  world.Tick(0.1f);

  EXPECT_EQ(FindObjectsOfType<AdmobAdsManager>().size(), 1u);
  EXPECT_EQ(AdmobAdsManager::Instance.get(), first);
  // Persistence is what carries the object across LoadScene, so the instance compared above is the
  // one built by the first splash scene.
  EXPECT_TRUE(first->gameObject()->isPersistent());
  EXPECT_EQ(log.CountContaining("Vok >> Initializing AdMob + MAX"), 1u);
  EXPECT_EQ(max.initializeRequests(), 1);
  EXPECT_TRUE(FirebaseAnalyticsSdk::Get().isCollectionEnabled());
  EXPECT_EQ(FirebaseAnalyticsSdk::Get().switchCalls(), 1);
}

// No frame has run when the first checks are made, so they describe what MakeService alone sets
// off: events bound and start-up requested, but nothing initialised yet.
TEST_F(AdmobAdsManagerTest, StartUpBindsAfterMaxReportsAndLoadsEightSecondsLater) {
  AdmobAdsManager* ads = MakeService();
  EXPECT_EQ(ads->primaryAppOpen.AdUnitId, "appopen-unit");
  EXPECT_TRUE(ads->isInitializationTriggered);
  EXPECT_TRUE(ads->maxEventsBound);
  EXPECT_FALSE(ads->isAdsInitialized);
  EXPECT_FALSE(ads->CheckInitialization());
  EXPECT_EQ(MobileAdsSdk::Get().initializeRequests(), 1);
  // The exact count guards the order below and also rules out any further line before the first
  // frame.
  ASSERT_EQ(log.Entries().size(), 3u);
  EXPECT_EQ(log.Entries()[0].message, "Vok >> Initializing AdMob + MAX");
  EXPECT_EQ(log.Entries()[1].message, "Vok >> Admob:Start_Initializing");
  EXPECT_EQ(log.Entries()[2].message, "Initial Max AppLovin");

  Run(1);  // MAX reports after its 0.5 s start-up
  EXPECT_TRUE(ads->isAdsInitialized);
  EXPECT_TRUE(ads->CheckInitialization());
  EXPECT_EQ(max.initializeRequests(), 1);
  // The clock now stands at 8 s. Loads are due 8 s after the MAX report at 0.5 s, that is at about
  // 8.5 s, so both counts must still be zero.
  Run(7);
  EXPECT_EQ(net.Count(AdEventKind::LoadRequested, AdFormat::Interstitial) +
                net.Count(AdEventKind::LoadRequested, AdFormat::Rewarded),
            0u)
      << "nothing loads before 8 s";
  Run(2);
  ASSERT_EQ(net.Count(AdEventKind::LoadRequested, AdFormat::Interstitial), 1u);
  ASSERT_EQ(net.Count(AdEventKind::LoadRequested, AdFormat::Rewarded), 1u);
  // The tolerance of 0.11 is one 0.1 s frame plus a little rounding, since a wait can only end on
  // a frame.
  EXPECT_NEAR(net.Events(AdEventKind::LoadRequested, AdFormat::Rewarded)[0].time, 8.5, 0.11);
  EXPECT_EQ(net.Events(AdEventKind::LoadRequested, AdFormat::Interstitial)[0].adUnitId, "inter-unit");
}

// With a first request near 8.5 s and immediate failures, the retries are spent after 2 + 4 + 8 +
// 16 + 32 = 62 s, at about 70.5 s. Running to 200 s leaves ample time for a sixth retry to show
// itself.
TEST_F(AdmobAdsManagerTest, InterstitialRetriesAfter2To32SecondsThenWaitsForTheNextShow) {
  Configure("inter.fill=0,latency=0");
  AdmobAdsManager* ads = MakeService();
  Run(200);
  const std::vector<float> gaps = RetryGaps(AdFormat::Interstitial);
  const float expected[] = {2, 4, 8, 16, 32};
  ASSERT_EQ(gaps.size(), 5u) << "no sixth retry";
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(gaps[i], expected[i], 0.11f) << "retry " << i + 1;
  // The count stays at its maximum after the series ends. That is why the load started by the next
  // show gets no retries of its own when it fails as well.
  EXPECT_EQ(ads->interRetryAttempt, AdmobAdsManager::MaxRetryAttempts);

  log.Clear();
  ads->ShowInterstitial();
  EXPECT_TRUE(log.Contains("Vok >> MAX:Inter:NotReady_LoadingAgain"));
  Run(100);
  // Six requests come from the first load and its five retries; the seventh comes from
  // ShowInterstitial finding nothing ready.
  EXPECT_EQ(net.Count(AdEventKind::LoadRequested, AdFormat::Interstitial), 7u) << "one new load, no retries";

  // Default settings let loads succeed again, so this show finds no ad, requests one, and the
  // successful load sets the retry count back to zero.
  net.SetSettings(AdNetworkSettings{});
  ads->ShowInterstitial();
  Run(1);
  EXPECT_EQ(ads->interRetryAttempt, 0) << "a load resets the count";
}

// Unlike the interstitial, this format has no last attempt; the wait stops growing at 64 s. Eight
// gaps add up to 62 + 3 * 64 = 254 s, which from a first load at about 8.5 s ends near 262.5 s,
// inside the 340 s run. The coarser 0.25 s frame is the reason for the wider tolerance of 0.26.
TEST_F(AdmobAdsManagerTest, RewardedRetriesGrowTo64SecondsAndKeepGoing) {
  Configure("rewarded.fill=0,latency=0");
  AdmobAdsManager* ads = MakeService();
  Run(340, 0.25f);
  const std::vector<float> gaps = RetryGaps(AdFormat::Rewarded);
  const float expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
  ASSERT_GE(gaps.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(gaps[i], expected[i], 0.26f) << "retry " << i + 1;
  EXPECT_GE(ads->rewardRetryAttempt, 8);

  Configure("rewarded.fill=1");
  // Longer than the 64 s cap, so the pending retry falls inside this run wherever the previous one
  // stopped.
  Run(70, 0.25f);
  EXPECT_EQ(ads->rewardRetryAttempt, 0);
  EXPECT_TRUE(net.IsReady(AdFormat::Rewarded, "reward-unit"));
}

TEST_F(AdmobAdsManagerTest, VideoRequestedOfflineNeverPaysAndTheNextVideoPaysTheLatestCallback) {
  AdmobAdsManager* ads = ReadyService();
  int paidFirst = 0, paidSecond = 0;
  Application::SetOfflineMode(true);
  ads->ShowRewardedAd();
  // The callback is stored after the refused request, the order in which a caller that ignores the
  // result would do it. It therefore stays in the slot with no video to pay for it.
  AdmobAdsManager::NotifyReward = [&] { ++paidFirst; };
  Run(10);
  EXPECT_EQ(net.Count(AdEventKind::ShowRequested, AdFormat::Rewarded), 0u);
  EXPECT_FALSE(AdmobAdsManager::NotifyReward.empty()) << "the callback waits in the slot";

  Application::SetOfflineMode(false);
  // Assignment replaces the waiting callback instead of adding to it, so the video watched later
  // pays only this one and paidFirst stays at 0.
  AdmobAdsManager::NotifyReward = [&] {
    ++paidSecond;
    // The slot is emptied from inside its own call, so the service has to cope with the callback
    // vanishing while it runs.
    AdmobAdsManager::NotifyReward = nullptr;
  };
  ads->ShowRewardedAd();
  Run(10);
  EXPECT_EQ(paidFirst, 0);
  EXPECT_EQ(paidSecond, 1);
  EXPECT_TRUE(AdmobAdsManager::NotifyReward.empty());
}

// Both show calls come before any frame, when MAX has been asked to start but has not reported.
// They must not ask a second time.
TEST_F(AdmobAdsManagerTest, VideoBeforeMaxIsReadyShowsNothingAndAsksForNoSecondStartUp) {
  AdmobAdsManager* ads = MakeService();
  int paid = 0;
  AdmobAdsManager::NotifyReward = [&] { ++paid; };
  ads->ShowRewardedAd();
  ads->ShowInterstitial();
  EXPECT_EQ(max.initializeRequests(), 1);
  // Twenty seconds are enough for both ads to load. The early requests were not queued, so nothing
  // is shown once the ads are ready.
  Run(20);
  EXPECT_EQ(max.initializeRequests(), 1);
  EXPECT_EQ(net.Count(AdEventKind::ShowRequested, AdFormat::Rewarded), 0u);
  EXPECT_EQ(paid, 0);
}

// Some SDKs report one earned reward twice, or only after the video has closed.
TEST_F(AdmobAdsManagerTest, EachWatchedVideoPaysOnceWhateverTheRewardReports) {
  const char* cases[] = {"reward_order=before,reward_reports=1", "reward_order=after,reward_reports=1",
                         "reward_order=before,reward_reports=2", "reward_order=after,reward_reports=2"};
  for (const char* settings : cases) {
    SCOPED_TRACE(settings);
    // Each case gets its own world, so event counts start at zero. It has to be current before
    // MakeService, which builds into World::Current().
    World w;
    w.MakeCurrent();
    SimulatedAdNetwork& n = w.System<SimulatedAdNetwork>();
    ASSERT_TRUE(n.Configure(std::string(settings) + ",ad_seconds=1"));
    AdmobAdsManager* ads = MakeService();
    auto run = [&](float s) {
      for (int i = 0; i < static_cast<int>(s / 0.1f); ++i) w.Tick(0.1f);
    };
    run(10);
    int paid = 0;
    AdmobAdsManager::NotifyReward = [&] { ++paid; };  // not cleared: the service must not call it twice
    // Checking the total after each video catches both faults: a double report would give 2 after
    // the first video, and a reward arriving after the close that was dropped would give 0.
    for (int video = 1; video <= 2; ++video) {
      ads->ShowRewardedAd();
      run(10);  // watched, closed, reloaded
      EXPECT_EQ(paid, video) << "video " << video;
    }
    EXPECT_EQ(n.Count(AdEventKind::Hidden, AdFormat::Rewarded), 2u);
    // Must come before the end of the loop body, where w is destroyed, so that the current world
    // is again one that lives on.
    world.MakeCurrent();
  }
}

// SetUp left NotifyReward null, so the reward event arrives with nobody to pay. The event is still
// counted, no error is logged, and the close goes on to load the next video.
TEST_F(AdmobAdsManagerTest, RewardWithAnEmptySlotIsHarmless) {
  AdmobAdsManager* ads = ReadyService();
  ads->ShowRewardedAd();
  Run(10);
  EXPECT_EQ(net.Count(AdEventKind::Rewarded, AdFormat::Rewarded), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  EXPECT_TRUE(net.IsReady(AdFormat::Rewarded, "reward-unit")) << "the close loaded the next video";
}

TEST_F(AdmobAdsManagerTest, ClosingAFullScreenAdMarksTheTimeAndTheForeground) {
  AdmobAdsManager* ads = ReadyService();
  // Until a full-screen ad has closed the field holds -100, a time before the world's clock
  // starts.
  EXPECT_EQ(ads->lastFullScreenAdCloseTime, -100.0f);
  log.Clear();
  ads->ShowInterstitial();
  EXPECT_TRUE(log.Contains("Vok >> MAX:Inter:Showing"));
  Run(1);
  // The flag is set within a second of a show that succeeds; a display that fails leaves it false,
  // as DisplayFailureReloadsAtOnce checks.
  EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
  Run(9);
  auto hidden = net.Events(AdEventKind::Hidden, AdFormat::Interstitial);
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_NEAR(ads->lastFullScreenAdCloseTime, hidden[0].time, 1e-3);
  auto loads = net.Events(AdEventKind::LoadRequested, AdFormat::Interstitial);
  // A difference under 1e-3 with frames 0.1 s apart means the load was requested in the same frame
  // as the close.
  EXPECT_NEAR(loads.back().time, hidden[0].time, 1e-3) << "the close starts the next load at once";
}

TEST_F(AdmobAdsManagerTest, DisplayFailureReloadsAtOnce) {
  AdmobAdsManager* ads = ReadyService();
  net.scriptedPresenter().Answer(PresenterAnswer::Fail);
  ads->ShowRewardedAd();
  Run(1);
  auto failed = net.Events(AdEventKind::DisplayFailed, AdFormat::Rewarded);
  ASSERT_EQ(failed.size(), 1u);
  // The new request falls in the frame of the failure. A failed display does not go through the
  // growing waits used for failed loads, which begin at 2 s.
  EXPECT_NEAR(net.Events(AdEventKind::LoadRequested, AdFormat::Rewarded).back().time, failed[0].time, 1e-3);
  EXPECT_FALSE(AdmobAdsManager::ForeGroundedAD);
}

TEST_F(AdmobAdsManagerTest, SdkFailuresAreDropped) {
  Configure("bridge_throws=1");
  AdmobAdsManager* ads = nullptr;
  // The SDK throws during start-up, inside MakeService. The events end up bound regardless, while
  // isAdsInitialized stays false because MAX never reports.
  EXPECT_NO_THROW(ads = MakeService());
  EXPECT_TRUE(ads->maxEventsBound);
  EXPECT_NO_THROW(ads->ShowRewardedAd());
  Run(10);
  EXPECT_FALSE(ads->isAdsInitialized);

  World w;  // a working start, then the bridge breaks
  w.MakeCurrent();
  // The first service is still alive in the fixture's world, so the instance slot is emptied by
  // hand; otherwise the second service would be the duplicate.
  AdmobAdsManager::Instance.reset();
  AdmobAdsManager* second = MakeService();
  for (int i = 0; i < 100; ++i) w.Tick(0.1f);
  ASSERT_TRUE(second->isAdsInitialized);
  ASSERT_TRUE(w.System<SimulatedAdNetwork>().Configure("bridge_throws=1"));
  EXPECT_NO_THROW(second->ShowInterstitial());
  EXPECT_NO_THROW(second->ShowRewardedAd());
  // Retries scheduled by failed loads call the SDK from the frame loop itself.
  ASSERT_TRUE(w.System<SimulatedAdNetwork>().Configure("bridge_throws=0,fill=0"));
  second->ShowInterstitial();
  second->ShowRewardedAd();
  for (int i = 0; i < 20; ++i) w.Tick(0.1f);
  ASSERT_TRUE(w.System<SimulatedAdNetwork>().Configure("bridge_throws=1"));
  // A thousand frames are 100 s, longer than the 62 s interstitial series and than the longest
  // rewarded wait of 64 s, so scheduled retries of both formats meet the broken bridge.
  EXPECT_NO_THROW(for (int i = 0; i < 1000; ++i) w.Tick(0.1f));
  world.MakeCurrent();
  // Each kind of failure is logged once, however often the retries meet it.
  for (const char* call : {"InitializeSdk", "ShowInterstitial", "ShowRewardedAd", "LoadInterstitial", "LoadRewardedAd"})
    EXPECT_EQ(log.CountContaining(std::string("dropped: ") + call + ": SDK bridge unavailable"), 1u) << call;
}

TEST_F(AdmobAdsManagerTest, EmptyAdUnitIdNeverLoads) {
  AdmobAdsManager* ads = MakeService(true, "");
  Run(20);
  ads->ShowInterstitial();
  Run(20);
  EXPECT_EQ(net.Count(AdEventKind::LoadRequested, AdFormat::Interstitial), 0u);
  EXPECT_EQ(net.Count(AdEventKind::ShowRequested, AdFormat::Interstitial), 0u);
  // The rewarded ad loads exactly once in 40 s: its start does not depend on the interstitial's,
  // and with no video shown there is no reason to load another.
  EXPECT_EQ(net.Count(AdEventKind::Loaded, AdFormat::Rewarded), 1u);
}

// With the first online attempt at 0 s, the gate is still shut at 19 s and open at 20.5 s, where
// the second attempt starts. AdMob's first report is due only at 60 s, so the two start-ups
// overlap.
TEST_F(AdmobAdsManagerTest, AdmobReinitialisationStartsAtMostOncePer20Seconds) {
  Configure("init_latency=60");  // AdMob takes a minute to report, so the gate is what holds
  Application::SetOfflineMode(true);
  MobileAdsSdk& admob = MobileAdsSdk::Get();
  AdmobAdsManager* ads = MakeService();
  EXPECT_TRUE(log.Contains("Vok >> Admob: No network, init skipped (will retry)."));
  EXPECT_TRUE(ads->trytoInitializeOnceMore) << "offline, the attempt does not close the gate";
  ads->TryingtoInitializedAgain();
  EXPECT_EQ(admob.initializeRequests(), 0);

  Application::SetOfflineMode(false);
  ads->TryingtoInitializedAgain();
  EXPECT_EQ(admob.initializeRequests(), 1);
  EXPECT_FALSE(ads->trytoInitializeOnceMore);
  Run(19);
  ads->TryingtoInitializedAgain();
  EXPECT_EQ(admob.initializeRequests(), 1);
  Run(1.5f);
  EXPECT_TRUE(ads->trytoInitializeOnceMore);
  ads->TryingtoInitializedAgain();
  EXPECT_EQ(admob.initializeRequests(), 2) << "the next window allows one more attempt";
  // Brings the clock to about 80.5 s, past the first report.
  Run(60);
  EXPECT_TRUE(ads->isAdmobInitialized);
  EXPECT_EQ(log.CountContaining("Vok >> Admob:Initialized"), 1u) << "the overlapping start-up changes nothing";
  Run(21);
  // About 81 s have passed since the last attempt, so the gate is no longer what holds; the
  // initialised state alone prevents a third request.
  ads->TryingtoInitializedAgain();
  EXPECT_EQ(admob.initializeRequests(), 2) << "nothing once AdMob is up";
}

TEST_F(AdmobAdsManagerTest, LogLinesOnlyWithDebugMode) {
  AdmobAdsManager* ads = MakeService(false);
  Run(10);
  ads->ShowInterstitial();
  ads->ShowRewardedAd();
  Run(10);
  // The streamed message is evaluated only when the check fails, and then entry 0 exists.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
}

// Screens turn their buttons back on when a video ends without paying, so the service says
// whether a video went on screen and when it has gone.
TEST_F(AdmobAdsManagerTest, AShownVideoReportsItsCloseOrFailureOnceAndAnUnshownOneNothing) {
  AdmobAdsManager* ads = ReadyService();
  int closed = 0;
  // Counts every close report; it is set back to zero before each case so that a report too many
  // cannot hide in the total.
  AdmobAdsManager::NotifyRewardedAdClosed = [&] { ++closed; };
  struct Case {
    const char* what;
    PresenterAnswer answer;
  } cases[] = {{"watched", PresenterAnswer::Watch}, {"closed early", PresenterAnswer::Close},
               {"failed to show", PresenterAnswer::Fail}};
  for (const Case& c : cases) {
    closed = 0;
    net.scriptedPresenter().Answer(c.answer);
    // True means the request was accepted, even in the case where the display then fails. The
    // outcome follows through NotifyRewardedAdClosed.
    EXPECT_TRUE(ads->ShowRewardedAd()) << c.what;
    // Long enough for the video to end and for the next one to load, which the following case
    // needs.
    Run(10);
    EXPECT_EQ(closed, 1) << c.what;
  }
  closed = 0;
  Application::SetOfflineMode(true);
  // False tells the caller that no close report will come, so it must not wait for one before
  // turning its button back on.
  EXPECT_FALSE(ads->ShowRewardedAd());
  Run(10);
  EXPECT_EQ(closed, 0);
}

}  // namespace
}  // namespace rr
