/*
 * Checks the order and content of the answers the analytics SDK gives at start-up: init, then
 * attribution, then the deep link. The fixture starts it with a handler, a link, an optional
 * pre-init and the init call, and turns each answer into a short string with its code and the size
 * of its map. The simulated network's settings choose the attribution answer and whether the calls
 * throw. SDK state belongs to the current world, which lets a table row start from nothing by
 * making its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "sdk/sdk_bridge_error.h"
#include "sdk/simulated_ad_network.h"
#include "sdk/solar_engine_sdk.h"

namespace rr {
namespace {

using SolarEngine::Analytics;

class SolarEngineSdkTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Reset(); }
  // Ticks the current world (a case's own, or the fixture's).
  static void Run(float seconds) {
    // Uses the current world and not the member, because the table test below starts the SDK in a
    // world of its own.
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) World::Current().Tick(0.1f);
  }
  // Starts the SDK as the game does and records what it answers.
  void Start(const std::string& appKey, const std::string& url, bool preInit = true) {
    // The map pointer may be null. It is recorded as "null", which keeps it apart from an empty
    // map, recorded as 0.
    Analytics::deeplinkCompletionHandler([this](int code, const SolarEngineMap* data) {
      answers.push_back("deeplink " + std::to_string(code) + (data ? " " + std::to_string(data->size()) : " null"));
    });
    Analytics::handleDeepLinkUrl(url);
    if (preInit) Analytics::preInitSeSdk(appKey);
    SolarEngine::Config config;
    // The callbacks write to the fixture's list through this, so answers that come after Start has
    // returned are recorded too.
    config.initCompletedCallback = [this](int code) { answers.push_back("init " + std::to_string(code)); };
    config.attributionCallback = [this](int code, const SolarEngineMap* a) {
      answers.push_back("attribution " + std::to_string(code) + (a ? " " + std::to_string(a->size()) : " null"));
    };
    Analytics::initSeSdk(appKey, config);
    Run(1);
  }

  World world;
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
  SolarEngineSdk& sdk = SolarEngineSdk::Get();
  std::vector<std::string> answers;
};

TEST_F(SolarEngineSdkTest, StartAnswersInitThenAttributionThenTheDeepLink) {
  Start("app-key", "rotraid://open?coins=100&from=mail");
  EXPECT_EQ(answers, (std::vector<std::string>{"init 0", "attribution 0 2", "deeplink 0 3"}));
  EXPECT_EQ(sdk.calls(),
            (std::vector<std::string>{"deeplinkCompletionHandler", "handleDeepLinkUrl", "preInitSeSdk", "initSeSdk"}));
  auto [code, data] = SolarEngineSdk::Resolve("rotraid://open?coins=100&from=mail");
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(data);
  // The link resolves to three entries, and the query pairs start at index 1, after one entry that
  // is not from the query.
  EXPECT_EQ((*data)[1], (std::pair<std::string, std::string>{"coins", "100"}));
}

TEST_F(SolarEngineSdkTest, AnswersFollowTheSettingsAndTheKey) {
  struct Case {
    const char* settings;
    const char* key;
    bool preInit;
    const char* url;
    std::vector<std::string> answers;
  };
  // A failed init, 1001 for an empty key or 1002 without pre-init, is the sole answer, even with a
  // link waiting. An empty link gets no answer, while one without a scheme gets code 1 and no map.
  const Case cases[] = {
      {"attribution=empty", "k", true, "", {"init 0", "attribution 0 0"}},
      {"attribution=null,attribution_code=7", "k", true, "", {"init 0", "attribution 7 null"}},
      {"", "", true, "rotraid://x", {"init 1001"}},
      {"", "k", false, "rotraid://x", {"init 1002"}},
      {"", "k", true, "no scheme at all", {"init 0", "attribution 0 2", "deeplink 1 null"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + " key '" + c.key + "' url '" + c.url + "'");
    // Starting again in the same world would meet an SDK that is already initialised, so each row
    // gets a fresh one.
    World w;
    w.MakeCurrent();
    ASSERT_TRUE(w.System<SimulatedAdNetwork>().Configure(c.settings));
    answers.clear();
    Start(c.key, c.url, c.preInit);
    EXPECT_EQ(answers, c.answers);
    // Switches back before w is destroyed at the end of the pass, so the current world is again
    // one that lives on.
    world.MakeCurrent();
  }
}

TEST_F(SolarEngineSdkTest, LinkHandedOverAfterStartResolvesAndEmptyOnesResolveToNothing) {
  Start("k", "");
  // Drops the init and attribution answers, leaving just what the later links produce.
  answers.clear();
  Analytics::handleDeepLinkUrl("rotraid://later");
  Analytics::handleDeepLinkUrl("");
  Run(1);
  EXPECT_EQ(answers, (std::vector<std::string>{"deeplink 0 1"}));
  // Empty links are still recorded as handed over, including the one from Start, though they bring
  // no answer.
  EXPECT_EQ(sdk.handedUrls(), (std::vector<std::string>{"", "rotraid://later", ""}));
}

TEST_F(SolarEngineSdkTest, EveryCallThrowsWhenTheBridgeIsMissing) {
  ASSERT_TRUE(net.Configure("bridge_throws=1"));
  EXPECT_THROW(Analytics::deeplinkCompletionHandler(nullptr), SdkBridgeError);
  EXPECT_THROW(Analytics::handleDeepLinkUrl("x"), SdkBridgeError);
  EXPECT_THROW(Analytics::preInitSeSdk("k"), SdkBridgeError);
  EXPECT_THROW(Analytics::initSeSdk("k", {}), SdkBridgeError);
}

}  // namespace
}  // namespace rr
