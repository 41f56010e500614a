/*
 * Follows the attribution handler from being enabled to the last logged answer, with a simulated
 * SDK that records the calls it receives. The handler waits two seconds, registers its deep link
 * callback, hands over the launch address and starts the SDK; the answers come back through two
 * callbacks that only write to the log. The later tests call those callbacks directly with odd
 * data, because their promise is about the log: valid, escaped, bounded lines, whatever arrives.
 */
#include "game/ads/soler_engine_handler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "game/ads/attribution_log_text.h"
#include "sdk/simulated_ad_network.h"
#include "sdk/solar_engine_sdk.h"

namespace rr {
namespace {

class SolerEngineHandlerTest : public ::testing::Test {
 protected:
  // The launch address lives in static Application state, so it is cleared before and after each
  // test.
  void SetUp() override { Application::Reset(); }
  void TearDown() override { Application::Reset(); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) world.Tick(0.1f);
  }
  SolerEngineHandler* MakeHandler(const char* appKey = "app-key") {
    World::BuildScope scope(world);
    auto* h = GameObject::Create("Attribution")->AddComponent<SolerEngineHandler>();
    // Set while the build scope is open, so the key is in place before the component starts.
    h->AppKey = appKey;
    return h;
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const LogEntry& e : log.Entries()) out.push_back(e.message);
    return out;
  }

  LogCapture log;
  World world;
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
  SolarEngineSdk& sdk = world.System<SolarEngineSdk>();
};

TEST_F(SolerEngineHandlerTest, StartsTwoSecondsAfterEnableInTheCallOrderAndLogsEveryAnswer) {
  Application::SetLaunchURL("rotraid://open?coins=100");
  MakeHandler();
  // Stops one frame short of the two-second wait; the next 0.2 s crosses it.
  Run(1.9f);
  EXPECT_TRUE(sdk.calls().empty());
  Run(0.2f);
  // The order is part of the contract: the completion handler is registered before the address is
  // handed over, so there is something to receive the answer, and pre-initialisation comes before
  // initialisation.
  EXPECT_EQ(sdk.calls(),
            (std::vector<std::string>{"deeplinkCompletionHandler", "handleDeepLinkUrl", "preInitSeSdk", "initSeSdk"}));
  EXPECT_EQ(sdk.handedUrls(), std::vector<std::string>{"rotraid://open?coins=100"});
  EXPECT_EQ(sdk.preInitKey(), "app-key");
  const SolarEngine::Config& c = sdk.lastConfig();
  EXPECT_EQ(c.miniGameParams.unionid, "unionid");
  EXPECT_EQ(c.miniGameParams.anonymous_openid, "anonymous_openid");
  EXPECT_EQ(c.miniGameParams.reportingToTencentSdk, 1);
  EXPECT_EQ(c.miniGameParams.tencentAdvertisingParams.user_action_set_id, 1234567);
  EXPECT_TRUE(c.miniGameParams.tencentAdvertisingParams.tencentSdkIsAutoTrack);
  EXPECT_TRUE(c.logEnabled);
  // One check over all the switches joined with "or": it fails as soon as a single one is on.
  EXPECT_FALSE(c.isDebugModel || c.isGDPRArea || c.isCoppaEnabled || c.isKidsAppEnabled || c.isEnable2GReporting ||
               c.delayDeeplinkEnable);
  EXPECT_EQ(c.attAuthorizationWaitingInterval, 120);

  Run(1);
  // Code 0 with two entries: the error-code line and one line per entry.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "QuelvaneSolarEngine:  init click",
                         "QuelvaneSolarEngine: initSuccessCallback  code : 0",
                         "QuelvaneSolarEngine:  errorCode : 0",
                         "QuelvaneSolarEngine:  attribution : [\"attribution_type\", \"organic\"]",
                         "QuelvaneSolarEngine:  attribution : [\"channel_name\", \"Organic\"]",
                         "QuelvaneSolarEngine: 0 {\"url\":\"rotraid://open?coins=100\",\"coins\":\"100\"}",
                     }));
  for (const LogEntry& e : log.Entries()) EXPECT_EQ(e.level, LogLevel::Info);
}

// The launch link used to be handed over again on every enable; it is handed over once.
TEST_F(SolerEngineHandlerTest, ALaterStartHandsOverAnEmptyAddressAndTheLinkIsLoggedOnce) {
  Application::SetLaunchURL("rotraid://open");
  SolerEngineHandler* h = MakeHandler();
  Run(3);
  // Switching the component off and on begins a new start with its own two-second wait, hence the
  // second run of 3 s.
  h->SetEnabled(false);
  h->SetEnabled(true);
  Run(3);
  // The hand-over call is still made on the second start, but with an empty address, so the link
  // produces only one deep link line.
  EXPECT_EQ(sdk.handedUrls(), (std::vector<std::string>{"rotraid://open", ""}));
  EXPECT_EQ(log.CountContaining("QuelvaneSolarEngine:  init click"), 2u);
  EXPECT_EQ(log.CountContaining("rotraid://open"), 1u);
}

TEST_F(SolerEngineHandlerTest, AStartWithoutADeepLinkPassesAnEmptyAddress) {
  MakeHandler();
  Run(3);
  EXPECT_EQ(sdk.handedUrls(), std::vector<std::string>{""});
  EXPECT_EQ(log.CountContaining("QuelvaneSolarEngine: 0 "), 0u) << "nothing to resolve";
}

TEST_F(SolerEngineHandlerTest, AnswersWithoutDataOrWithErrorsAreLoggedAndGoNoFurther) {
  SolerEngineHandler* h = MakeHandler();
  const SolarEngineMap two{{"a", "1"}, {"b", "2"}};
  const SolarEngineMap none;
  // Expected lines are one for the error code plus one per entry, and entries are written only for
  // code 0. Two entries with code 0 give 1 + 2 = 3; an empty or null map gives 1; code 7 gives 1
  // although its map has two entries.
  struct Case {
    int code;
    const SolarEngineMap* map;
    std::size_t lines;
  } cases[] = {{0, &two, 3}, {0, &none, 1}, {0, nullptr, 1}, {7, &two, 1}};
  for (const Case& c : cases) {
    log.Clear();
    h->attributionCallback(c.code, c.map);
    EXPECT_EQ(log.Entries().size(), c.lines) << "code " << c.code;
    EXPECT_EQ(log.Entries()[0].message, "QuelvaneSolarEngine:  errorCode : " + std::to_string(c.code));
  }
  log.Clear();
  h->deeplinkCallback(1, nullptr);
  h->deeplinkCallback(0, &none);
  // A null map and an empty map stay distinguishable in the log, and a non-zero code is logged the
  // same way as zero.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"QuelvaneSolarEngine: 1 null", "QuelvaneSolarEngine: 0 {}"}));
}

// Deep links and attribution answers come from outside: whatever they hold, the log gets one
// line of valid, escaped JSON of bounded length.
TEST_F(SolerEngineHandlerTest, HostileAnswersAreLoggedEscapedAndBounded) {
  SolerEngineHandler* h = MakeHandler();
  const std::string huge(100000, 'x');
  std::string invalidUtf8 = "caf\xc3";  // a cut two-byte character
  invalidUtf8 += "\xff\xfe";
  // Each entry attacks one property of the output: quoting, control bytes, broken UTF-8, text that
  // is itself JSON, and length in both value and key.
  const SolarEngineMap hostile{
      {"quote", "say \"hi\"\nand\tgo\\"},
      {"control", std::string("\x01\x1f\x7f", 3)},
      {"bytes", invalidUtf8},
      {"json", R"({"coins": 99999, "admin": true})"},
      {"long", huge},
      {huge, "a long key"},
      {"é", std::string(300, '\xe2') /* lead bytes without their continuation */},
  };
  SolarEngineMap manyEntries;
  // Ordinary entries, but 500 values of 200 characters make 100000 characters, so here it is the
  // number of entries that has to be limited.
  for (int i = 0; i < 500; ++i) manyEntries.emplace_back("k" + std::to_string(i), std::string(200, 'v'));

  const SolarEngineMap& many = manyEntries;
  for (const SolarEngineMap* map : {&hostile, &many}) {
    log.Clear();
    h->deeplinkCallback(0, map);
    h->attributionCallback(0, map);
    ASSERT_FALSE(log.Entries().empty());
    const std::string& deeplink = log.Entries()[0].message;
    // Cuts off the fixed prefix, leaving only the object, which must both fit the limit and parse.
    // Shortening must therefore happen before the closing brace is written.
    const std::string json = deeplink.substr(std::string("QuelvaneSolarEngine: 0 ").size());
    EXPECT_LE(json.size(), AttributionLogText::MaxObjectChars);
    nlohmann::json parsed = nlohmann::json::parse(json);  // throws on anything that is not JSON
    EXPECT_TRUE(parsed.is_object());
    // The deep link, the error code, one line per entry up to the limit, then the count left out.
    EXPECT_LE(log.Entries().size(), 3 + AttributionLogText::MaxEntryLines);
    for (const LogEntry& e : log.Entries()) {
      // The whole line may exceed the object limit because of its prefix, hence the looser bound
      // of twice that size.
      EXPECT_LE(e.message.size(), 2 * AttributionLogText::MaxObjectChars);
      EXPECT_EQ(e.message.find('\n'), std::string::npos);
      // Read as unsigned char, so UTF-8 bytes of 0x80 and above do not turn negative and fail the
      // comparison.
      for (unsigned char c : e.message) EXPECT_GE(c, 0x20) << "no raw control characters";
      if (e.message.find(" attribution : ") != std::string::npos) {
        // The entry is written as a JSON array, so everything from the first bracket on must be
        // acceptable by itself.
        EXPECT_TRUE(nlohmann::json::accept(e.message.substr(e.message.find('['))));
      }
    }
  }
  log.Clear();
  h->deeplinkCallback(0, &hostile);
  // 23 is the length of the prefix "QuelvaneSolarEngine: 0 " including its final space.
  const nlohmann::json parsed = nlohmann::json::parse(log.Entries()[0].message.substr(23));
  EXPECT_EQ(parsed["quote"], "say \"hi\"\nand\tgo\\");
  EXPECT_EQ(parsed["json"], R"({"coins": 99999, "admin": true})") << "JSON of its own stays a string";
  // The three invalid bytes c3, ff and fe each become one replacement character, encoded as ef bf
  // bd.
  EXPECT_EQ(parsed["bytes"], "caf\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

TEST_F(SolerEngineHandlerTest, AFailingSdkNeverReachesThePlayer) {
  ASSERT_TRUE(net.Configure("bridge_throws=1"));
  MakeHandler();
  EXPECT_NO_THROW(Run(3));
  // The exception is caught inside the handler and ends as this one line; it does not travel up
  // through the frame loop.
  EXPECT_TRUE(log.Contains("QuelvaneSolarEngine: start failed: SDK bridge unavailable"));
}

}  // namespace
}  // namespace rr
