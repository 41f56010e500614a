/*
 * Exercises start-up, banners and app-open ads of the mobile ads SDK over the simulated network.
 * Banner events and the close of an app-open ad arrive on the SDK's own thread, while
 * initialization callbacks and actions passed to the event executor run on the main thread. The
 * cases therefore count with atomics or read plain containers after ticking has finished. Time
 * moves only through World::Tick, which makes latencies and frame numbers exact.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "sdk/ad_error_code.h"
#include "sdk/app_open_ad.h"
#include "sdk/banner_view.h"
#include "sdk/max_mediation_sdk.h"
#include "sdk/mobile_ads.h"
#include "sdk/mobile_ads_event_executor.h"
#include "sdk/sdk_bridge_error.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

class MobileAdsSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Reset(); }
  void TearDown() override { Application::Reset(); }
  // ASSERT_TRUE leaves just this helper when the text is refused. The calling test goes on,
  // already marked as failed.
  void Configure(const char* text) {
    std::string error;
    ASSERT_TRUE(net.Configure(text, &error)) << error;
  }
  void Run(float seconds, float dt = 0.05f) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Tick(dt);
  }
  // Returns null when the load fails, so callers assert on the result. The callback writes to a
  // local by reference, which needs the load to answer within the one second ticked here; the
  // default latency is 0.5 s, and a longer one would outlive the variable.
  std::shared_ptr<AppOpenAd> LoadAppOpen(const char* unit = "open-unit") {
    std::shared_ptr<AppOpenAd> loaded;
    AppOpenAd::Load(unit, AdRequest{}, [&](std::shared_ptr<AppOpenAd> ad, const std::optional<LoadAdError>&) {
      loaded = std::move(ad);
    });
    Run(1);
    return loaded;
  }

  LogCapture log;
  World world;
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
  MobileAdsSdk& sdk = MobileAdsSdk::Get();
};

TEST_F(MobileAdsSdkTest, StartUpCallsEveryHandlerOnceOnTheMainThread) {
  Configure("init_latency=1");
  const auto main = std::this_thread::get_id();
  std::vector<std::string> seen;
  auto handler = [&](const char* name) {
    // The name is captured by copy because the outer lambda's parameter is gone by the time the
    // SDK calls back. The rest lives in the test body and can be held by reference.
    return [&, name](const InitializationStatus& status) {
      EXPECT_EQ(std::this_thread::get_id(), main);
      const auto adapters = status.getAdapterStatusMap();
      ASSERT_EQ(adapters.size(), 1u);
      seen.push_back(std::string(name) + " " + ToString(adapters[0].second.InitializationState));
    };
  };
  MobileAds::Initialize(handler("first"));
  MobileAds::Initialize(handler("second"));
  // 0.9 s stays below the configured 1 s, and the next 0.2 s crosses it. Both early calls are
  // answered by that one start-up.
  Run(0.9f);
  EXPECT_TRUE(seen.empty());
  Run(0.2f);
  MobileAds::Initialize(handler("late"));
  EXPECT_EQ(seen.size(), 2u) << "a call after start-up hears back in the next frame";
  Run(0.1f);
  EXPECT_EQ(seen, (std::vector<std::string>{"first Ready", "second Ready", "late Ready"}));
  EXPECT_EQ(sdk.initializeRequests(), 3);
}

// Banner events come on the SDK's own thread; what they pass back runs on the main thread at
// the start of the next frame.
TEST_F(MobileAdsSdkTest, ThreadTest_BannerEventsArriveOffTheMainThreadAndComeBackNextFrame) {
  Configure("banner.latency=0.5");
  const auto main = std::this_thread::get_id();
  // Incremented on the SDK's thread and read on the main one, hence atomic. The two frame numbers
  // are written on the main thread alone and can be plain ints.
  std::atomic<int> offMain{0};
  int loadedFrame = -1, passedBackFrame = -1;
  auto banner = std::make_shared<BannerView>("banner-unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
  ScopedConnection c = banner->loaded.Connect([&] {
    if (std::this_thread::get_id() != main) ++offMain;
    MobileAdsEventExecutor::ExecuteInUpdate([&] {
      EXPECT_EQ(std::this_thread::get_id(), main);
      passedBackFrame = Time::frameCount();
    });
  });
  banner->LoadAd(AdRequest{});
  // Forty ticks of 0.05 s give 2 s for a 0.5 s latency. The limit keeps a lost event from hanging
  // the test, and the loop stops as soon as the action has come back.
  for (int i = 0; i < 40 && passedBackFrame < 0; ++i) {
    world.Tick(0.05f);
    // Read after the tick, so this is the number of the frame in which the view first reports its
    // ad as loaded.
    if (loadedFrame < 0 && banner->info().loaded) loadedFrame = Time::frameCount();
  }
  EXPECT_EQ(offMain.load(), 1);
  ASSERT_GE(loadedFrame, 0);
  // The handler queues its action during the loading frame and the executor runs it when the next
  // one starts, which makes the difference exactly one.
  EXPECT_EQ(passedBackFrame, loadedFrame + 1);
}

TEST_F(MobileAdsSdkTest, BannerShowsOnlyOnceLoadedAndShownAndPaysOncePerAd) {
  auto banner = std::make_shared<BannerView>(
      "banner-unit", AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
      AdPosition::TopLeft);
  std::atomic<int> loaded{0}, paid{0};
  ScopedConnection c[] = {banner->loaded.Connect([&] { ++loaded; }), banner->paid.Connect([&](const AdValue&) { ++paid; })};
  EXPECT_TRUE(banner->info().size.fullWidth);
  // Density-independent units are pixels * 160 / dpi, here 1480 * 160 / 320 = 740.
  EXPECT_EQ(banner->info().size.width, 740) << "1480 pixels at 320 dpi";
  EXPECT_EQ(banner->info().size.height, 54);

  banner->LoadAd(AdRequest{});
  Run(1);
  EXPECT_EQ(loaded.load(), 1);
  EXPECT_FALSE(banner->info().onScreen()) << "a new view waits for Show";
  EXPECT_EQ(paid.load(), 0);
  // Moving the view before it is shown has to stick: the banner list must report Top and not the
  // TopLeft given to the constructor.
  banner->SetPosition(AdPosition::Top);
  banner->Show();
  Run(0.1f);
  EXPECT_TRUE(banner->info().onScreen());
  EXPECT_EQ(sdk.Banners().size(), 1u);
  EXPECT_EQ(sdk.Banners()[0].position, AdPosition::Top);
  // Hiding and showing again puts the same ad back on screen, and the paid count must stay at 1.
  banner->Hide();
  banner->Show();
  Run(0.1f);
  EXPECT_EQ(paid.load(), 1) << "one impression per loaded ad";
  banner->LoadAd(AdRequest{});  // a fresh ad in place
  Run(1);
  EXPECT_EQ(loaded.load(), 2);
  // The second payment needs no further Show, because the view was already on screen when the new
  // ad replaced the old one.
  EXPECT_EQ(paid.load(), 2);

  banner->Destroy();
  // The load on a destroyed view is ignored without an error, and the view has also left the SDK's
  // banner list.
  banner->LoadAd(AdRequest{});
  Run(1);
  EXPECT_EQ(loaded.load(), 2) << "a destroyed view does nothing";
  EXPECT_TRUE(sdk.Banners().empty());
}

TEST_F(MobileAdsSdkTest, BannerLoadFailureCarriesCodeAndMessageAndALoadInFlightDiesWithItsView) {
  // Nothing fills, and timeout is the one failure kind given a weight here, so the error code is
  // certain.
  Configure("banner.fill=0,banner.nofill=0,banner.timeout=1");
  auto banner = std::make_shared<BannerView>("banner-unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
  std::vector<std::string> errors;  // read after Run's callback thread has gone idle
  ScopedConnection c = banner->loadFailed.Connect([&](const LoadAdError& e) {
    errors.push_back(std::to_string(e.code) + " " + e.message);
  });
  banner->LoadAd(AdRequest{});
  Run(1);
  EXPECT_EQ(errors, (std::vector<std::string>{std::to_string(AdErrorCode::Timeout) + " Request timed out"}));
  banner->LoadAd(AdRequest{});
  // Destroyed in the same frame as the request, before the latency can run out. The pending
  // failure is dropped and the error count stays at 1.
  banner->Destroy();
  Run(1);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(MobileAdsSdkTest, ConfiguredTestDeviceAlwaysFills) {
  // A fill rate of 0 fails ordinary requests, so a fill can come only from the device id matching
  // the request configuration.
  Configure("fill=0,device_id=phone-7");
  int filled = 0, failed = 0;
  auto load = [&] {
    AppOpenAd::Load("open-unit", AdRequest{}, [&](std::shared_ptr<AppOpenAd> ad, const std::optional<LoadAdError>&) {
      // The conditional picks one of the two counters itself, not a copy, so the increment lands
      // in the right one.
      ++(ad ? filled : failed);
    });
    Run(1);
  };
  // Runs before the device is registered and must fail. The same load after
  // SetRequestConfiguration fills, which pins the difference on the list of test devices.
  load();
  MobileAds::SetRequestConfiguration(RequestConfiguration{{"phone-7"}});
  load();
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(filled, 1);
}

TEST_F(MobileAdsSdkTest, ThreadTest_AppOpenShowsOnceAndReportsItsCloseOffTheMainThread) {
  Configure("ad_seconds=0");
  const auto main = std::this_thread::get_id();
  std::shared_ptr<AppOpenAd> ad = LoadAppOpen();
  ASSERT_TRUE(ad);
  EXPECT_TRUE(ad->CanShowAd());
  std::atomic<int> closedOffMain{0};
  std::vector<int> failures;
  // Adds 1 for a close heard off the main thread and 0 for one heard on it. A final count of 1
  // therefore means a single off-thread close.
  ScopedConnection c[] = {ad->fullScreenContentClosed.Connect([&] { closedOffMain += std::this_thread::get_id() != main; }),
                       ad->fullScreenContentFailed.Connect([&](const AdError& e) { failures.push_back(e.code); })};
  ad->Show();
  // Show uses up the ad at once, before any tick, so the second Show further down reports
  // NotReady.
  EXPECT_FALSE(ad->CanShowAd());
  Run(0.5f);
  EXPECT_EQ(net.scriptedPresenter().presentedCount(), 1);
  EXPECT_EQ(net.Count(AdEventKind::Hidden, AdFormat::AppOpen), 1u);
  EXPECT_EQ(closedOffMain.load(), 1);
  ad->Show();
  Run(0.1f);
  EXPECT_EQ(failures, std::vector<int>{AdErrorCode::NotReady}) << "an ad shows once";
}

TEST_F(MobileAdsSdkTest, AppOpenNeverShowsOverAnotherFullScreenAd) {
  // The wait answer keeps the interstitial on screen for as long as the test needs it there.
  Configure("answer=wait");
  MaxMediationSdk& max = MaxMediationSdk::Get();
  max.LoadInterstitial("inter-unit");
  // The second ticked inside LoadAppOpen also completes the interstitial load requested just
  // before.
  std::shared_ptr<AppOpenAd> ad = LoadAppOpen();
  ASSERT_TRUE(ad);
  max.ShowInterstitial("inter-unit");
  Run(0.1f);
  std::vector<int> failures;
  ScopedConnection c = ad->fullScreenContentFailed.Connect([&](const AdError& e) { failures.push_back(e.code); });
  ad->Show();
  Run(0.2f);
  EXPECT_EQ(failures, std::vector<int>{AdErrorCode::AlreadyShowing});
  // Just the interstitial reached the presenter; the refused app-open ad was turned away earlier.
  EXPECT_EQ(net.scriptedPresenter().presentedCount(), 1);
}

TEST_F(MobileAdsSdkTest, DestroyedAppOpenAdGivesUpItsPlace) {
  std::shared_ptr<AppOpenAd> ad = LoadAppOpen();
  ASSERT_TRUE(ad);
  ad->Destroy();
  EXPECT_FALSE(ad->CanShowAd());
  // Destroy also removes the loaded ad from the network, so it cannot be found there under its
  // unit id.
  EXPECT_FALSE(net.IsReady(AdFormat::AppOpen, "open-unit"));
}

TEST_F(MobileAdsSdkTest, EveryCallThrowsWhenTheBridgeIsMissing) {
  // The banner and the ad have to exist before the bridge is taken away, since constructing a view
  // and loading an ad throw without it.
  auto banner = std::make_shared<BannerView>("banner-unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
  std::shared_ptr<AppOpenAd> ad = LoadAppOpen();
  ASSERT_TRUE(ad);
  Configure("bridge_throws=1");
  EXPECT_THROW(MobileAds::Initialize(nullptr), SdkBridgeError);
  EXPECT_THROW(MobileAds::SetRequestConfiguration({}), SdkBridgeError);
  EXPECT_THROW(BannerView("u", AdSize::MediumRectangle, AdPosition::Top), SdkBridgeError);
  EXPECT_THROW(banner->LoadAd(AdRequest{}), SdkBridgeError);
  EXPECT_THROW(banner->Show(), SdkBridgeError);
  EXPECT_THROW(banner->Destroy(), SdkBridgeError);
  EXPECT_THROW(AppOpenAd::Load("u", AdRequest{}, nullptr), SdkBridgeError);
  EXPECT_THROW(ad->CanShowAd(), SdkBridgeError);
  EXPECT_THROW(ad->Show(), SdkBridgeError);
}

}  // namespace
}  // namespace rr
