/*
 * Drives the mediation SDK through its public calls, with the simulated network behind it and a
 * world ticked by hand. Handlers connected to the SDK's signals count or log what arrives, and the
 * cases compare that with the expected order. Settings go in through the network before the calls
 * they should affect. The last case shows that Get() answers for the current world, so SDK state
 * belongs to a world and not to the process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "sdk/ad_error_code.h"
#include "sdk/firebase_analytics_sdk.h"
#include "sdk/max_mediation_sdk.h"
#include "sdk/sdk_bridge_error.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

// The world is declared ahead of the two references because members are initialised in declaration
// order and Get() looks up the instance of the current world.
class MaxMediationSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Reset(); }
  void TearDown() override { Application::Reset(); }
  void Run(float seconds, float dt = 0.05f) {
    // Adding 0.5 rounds to the nearest tick count: 0.9 / 0.05 may come out just under 18 in
    // floats, and plain truncation would then lose a tick.
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Tick(dt);
  }

  World world;
  MaxMediationSdk& max = MaxMediationSdk::Get();
  SimulatedAdNetwork& net = SimulatedAdNetwork::Get();
};

TEST_F(MaxMediationSdkTest, StartsOnceAfterTheInitLatency) {
  ASSERT_TRUE(net.Configure("init_latency=1"));
  int initialised = 0;
  ScopedConnection c = max.sdkInitialized.Connect([&](const MaxSdkConfiguration&) { ++initialised; });
  max.InitializeSdk();
  max.InitializeSdk();
  Run(0.9f);
  EXPECT_EQ(initialised, 0);
  EXPECT_FALSE(max.isInitialized());
  Run(0.2f);
  // By now 1.1 s have passed and the SDK is up. This third call still counts as a request but must
  // not raise the event again.
  max.InitializeSdk();
  Run(2);
  EXPECT_EQ(initialised, 1);
  EXPECT_TRUE(max.isInitialized());
  EXPECT_EQ(max.initializeRequests(), 3);
}

TEST_F(MaxMediationSdkTest, EventsCarryTheAdUnitIdAndErrorInfo) {
  // With the no-fill weight at 0 and the timeout weight at 1, a failed interstitial can only be a
  // timeout. Rewarded ads keep the default fill rate of 1.
  ASSERT_TRUE(net.Configure("inter.fill=0,inter.nofill=0,inter.timeout=1,ad_seconds=0"));
  std::vector<std::string> seen;
  auto note = [&](const char* what) {
    return [&seen, what](const std::string& unit, const MaxAdInfo& info) {
      // The unit id arrives twice, as an argument and inside the info. A mismatch adds a suffix,
      // which makes the final comparison fail.
      seen.push_back(std::string(what) + " " + unit + (info.adUnitId == unit ? "" : " (info differs)"));
    };
  };
  ScopedConnection c[] = {
      max.interstitial.loadFailed.Connect([&](const std::string& unit, const MaxErrorInfo& e) {
        seen.push_back("inter loadFailed " + unit + " " + std::to_string(e.code) + " " + e.message);
      }),
      max.rewarded.loaded.Connect(note("rewarded loaded")),
      max.rewarded.displayed.Connect(note("rewarded displayed")),
      max.rewarded.revenuePaid.Connect(note("rewarded revenuePaid")),
      max.rewarded.receivedReward.Connect([&](const std::string& unit, const MaxReward&, const MaxAdInfo&) {
        seen.push_back("rewarded receivedReward " + unit);
      }),
      max.rewarded.hidden.Connect(note("rewarded hidden")),
      max.interstitial.displayFailed.Connect([&](const std::string& unit, const MaxErrorInfo& e, const MaxAdInfo&) {
        seen.push_back("inter displayFailed " + unit + " " + std::to_string(e.code));
      }),
  };
  max.LoadInterstitial("inter-1");
  max.LoadRewardedAd("reward-1");
  Run(1);
  EXPECT_FALSE(max.IsInterstitialReady("inter-1"));
  EXPECT_TRUE(max.IsRewardedAdReady("reward-1"));
  max.ShowRewardedAd("reward-1");
  // Called in the same frame as the rewarded show, so that ad is still up. The expected code is
  // -23, for another ad showing, although inter-1 has no loaded ad either.
  max.ShowInterstitial("inter-1");
  Run(1);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "inter loadFailed inter-1 -1001 Request timed out",
                      "rewarded loaded reward-1",
                      "rewarded displayed reward-1",
                      "rewarded revenuePaid reward-1",
                      "rewarded receivedReward reward-1",
                      "rewarded hidden reward-1",
                      "inter displayFailed inter-1 -23",
                  }));
}

TEST_F(MaxMediationSdkTest, MissingBridgeMakesEveryCallThrow) {
  ASSERT_TRUE(net.Configure("bridge_throws=1"));
  EXPECT_THROW(max.InitializeSdk(), SdkBridgeError);
  EXPECT_THROW(max.LoadInterstitial("i"), SdkBridgeError);
  EXPECT_THROW(max.IsInterstitialReady("i"), SdkBridgeError);
  EXPECT_THROW(max.ShowInterstitial("i"), SdkBridgeError);
  EXPECT_THROW(max.LoadRewardedAd("r"), SdkBridgeError);
  EXPECT_THROW(max.IsRewardedAdReady("r"), SdkBridgeError);
  EXPECT_THROW(max.ShowRewardedAd("r"), SdkBridgeError);
  // The throw comes before anything reaches the network, so its log has no entries.
  EXPECT_TRUE(net.log().empty());
}

TEST_F(MaxMediationSdkTest, EachWorldHasItsOwnSdk) {
  max.InitializeSdk();
  FirebaseAnalyticsSdk::Get().SetAnalyticsCollectionEnabled(true);
  World other;
  other.MakeCurrent();
  EXPECT_EQ(MaxMediationSdk::Get().initializeRequests(), 0);
  EXPECT_FALSE(FirebaseAnalyticsSdk::Get().isCollectionEnabled());
  // The first world gets its own counts back: one request and collection enabled, untouched by the
  // second world's fresh SDKs.
  world.MakeCurrent();
  EXPECT_EQ(MaxMediationSdk::Get().initializeRequests(), 1);
  EXPECT_TRUE(FirebaseAnalyticsSdk::Get().isCollectionEnabled());
}

}  // namespace
}  // namespace rr
