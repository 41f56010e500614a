/*
 * Tests the simulated ad network directly, below the SDKs that sit on it. A load is answered after
 * a latency with a fill or an error code drawn from the settings and the seed, and a show hands
 * the cached ad to a presenter whose answers decide which events follow. The fixture collects
 * those events in one list, so the cases can compare order as well as content. Results are
 * delivered by World::Tick and not inside the calls, so a case must tick before it looks. The
 * scripted presenter is also tested alone, without a world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "sdk/ad_error_code.h"
#include "sdk/simulated_ad_network.h"

namespace rr {
namespace {

class SimulatedAdNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::Reset(); }
  void TearDown() override { Application::Reset(); }

  void Configure(const char* text) {
    // Configure changes just the keys in its text. Resetting first keeps one table row's settings
    // from leaking into the next.
    net.SetSettings(AdNetworkSettings{});
    std::string error;
    ASSERT_TRUE(net.Configure(text, &error)) << error;
  }
  void Run(float seconds, float dt = 0.05f) {
    for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) world.Tick(dt);
  }
  // Records every show event by name; rewards also note the frame they came in.
  SimulatedAdNetwork::ShowHandlers Recorder() {
    // The handlers share one list so that the order between different kinds of event can be
    // checked. They write into the fixture through this, and the list is not cleared here.
    SimulatedAdNetwork::ShowHandlers h;
    h.displayed = [this](const AdImpression&) { events.push_back("displayed"); };
    h.clicked = [this](const AdImpression&) { events.push_back("clicked"); };
    h.revenuePaid = [this](const AdImpression&) { events.push_back("revenue"); };
    h.hidden = [this](const AdImpression&) {
      events.push_back("hidden");
      hiddenFrame = Time::frameCount();
    };
    h.rewarded = [this](const AdImpression&) {
      events.push_back("reward");
      rewardFrame = Time::frameCount();
    };
    h.displayFailed = [this](int code, const AdImpression&) { events.push_back("failed " + std::to_string(code)); };
    return h;
  }
  // Leaves a ready ad in the cache. The one second ticked covers the default 0.5 s latency, and
  // the null callback shows that a caller may skip the result.
  void LoadNow(AdFormat format, const char* unit) {
    net.Load(format, unit, nullptr);
    Run(1);
    ASSERT_TRUE(net.IsReady(format, unit));
  }

  LogCapture log;
  World world;
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();
  std::vector<std::string> events;
  int hiddenFrame = -1, rewardFrame = -1;
};

TEST_F(SimulatedAdNetworkTest, EachLoadGetsOneResultAfterItsLatency) {
  struct Case {
    const char* settings;
    bool offline;
    const char* unit;
    bool filled;
    int code;
  };
  // With fill at 0 the weights choose the error, so a single nonzero weight makes it certain. The
  // later rows set precedence: offline beats both a full fill rate and a test device, a test
  // device beats a fill rate of 0, and an empty unit id fails even at full fill.
  const Case cases[] = {
      {"fill=1", false, "u", true, 0},
      {"fill=0", false, "u", false, AdErrorCode::NoFill},
      {"fill=0,nofill=0,timeout=1", false, "u", false, AdErrorCode::Timeout},
      {"fill=0,nofill=0,failed=1", false, "u", false, AdErrorCode::AllNetworksFailed},
      {"fill=0,nofill=0,offline=1", false, "u", false, AdErrorCode::Offline},
      {"fill=0,nofill=0", false, "u", false, AdErrorCode::NoFill},  // no weights at all: no fill
      {"fill=1", true, "u", false, AdErrorCode::Offline},
      {"fill=0,test_device=1", false, "u", true, 0},
      {"test_device=1", true, "u", false, AdErrorCode::Offline},
      {"fill=1", false, "", false, AdErrorCode::AllNetworksFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + (c.offline ? " offline" : "") + " unit '" + c.unit + "'");
    Configure(c.settings);
    // Set in every pass, so an offline row does not leave the following ones offline.
    Application::SetOfflineMode(c.offline);
    std::vector<AdLoadResult> results;
    net.Load(AdFormat::Rewarded, c.unit, [&](const AdLoadResult& r) { results.push_back(r); });
    EXPECT_TRUE(results.empty()) << "never inside the call";
    // 0.4 s is short of the 0.5 s latency and the next 0.2 s passes it, which brackets the moment
    // of the answer.
    Run(0.4f);
    EXPECT_TRUE(results.empty()) << "not before the 0.5 s latency";
    Run(0.2f);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].filled, c.filled);
    EXPECT_EQ(results[0].errorCode, c.code);
    EXPECT_EQ(net.IsReady(AdFormat::Rewarded, c.unit), c.filled);
    Run(2);
    EXPECT_EQ(results.size(), 1u) << "exactly one result";
    net.Show(AdFormat::Rewarded, c.unit, {});  // clears the cache for the next case
    // Long enough for a shown ad to run out. One still on screen would block the show in the next
    // pass.
    Run(10);
  }
  // One of the ten rows has an empty id, and showing that id afterwards adds no second message.
  EXPECT_EQ(log.CountContaining("ad unit id is empty"), 1u);
}

TEST_F(SimulatedAdNetworkTest, LatencyRunsOnUnscaledTime) {
  Configure("latency=1");
  // Scaled time stands still from here, so the load can finish only if its latency counts unscaled
  // seconds.
  world.time().timeScale = 0;
  bool done = false;
  net.Load(AdFormat::Interstitial, "u", [&](const AdLoadResult&) { done = true; });
  Run(0.9f);
  EXPECT_FALSE(done);
  Run(0.2f);
  EXPECT_TRUE(done);
}

TEST_F(SimulatedAdNetworkTest, FillRateAndErrorWeightsFollowTheSeed) {
  // Returns the error code of each load, 0 for a fill. The 400 requests wait side by side, so 0.6
  // s answers them all before the local vector goes out of scope.
  auto codes = [&](const char* settings) {
    Configure(settings);
    std::vector<int> out;
    for (int i = 0; i < 400; ++i)
      net.Load(AdFormat::Interstitial, "u", [&](const AdLoadResult& r) { out.push_back(r.errorCode); });
    Run(0.6f);
    return out;
  };
  const std::vector<int> a = codes("seed=9,fill=0.3,nofill=1,timeout=3");
  ASSERT_EQ(a.size(), 400u);
  int filled = 0, timeouts = 0;
  for (int c : a) {
    filled += c == 0;
    timeouts += c == AdErrorCode::Timeout;
  }
  // The standard deviation of the share is sqrt(0.3 * 0.7 / 400), about 0.023, so 0.07 allows
  // roughly three of them.
  EXPECT_NEAR(filled / 400.0, 0.3, 0.07);
  // Weights 1 and 3 make timeouts 3 / (1 + 3) = 0.75 of the failures. With about 280 failures the
  // deviation is near 0.026, again about a third of the tolerance.
  EXPECT_NEAR(timeouts / double(400 - filled), 0.75, 0.08);
  // Matching the first run requires that configuring the same seed restarts the random sequence,
  // not that it carries on from the earlier draws.
  EXPECT_EQ(codes("seed=9,fill=0.3,nofill=1,timeout=3"), a) << "same seed, same run";
  EXPECT_NE(codes("seed=10,fill=0.3,nofill=1,timeout=3"), a);
}

TEST_F(SimulatedAdNetworkTest, ShowFailsWhenNotReadyOrAnotherAdIsUp) {
  // The wait answer keeps ad "a" on screen while the second show is tried.
  Configure("answer=wait");
  net.Show(AdFormat::Interstitial, "none", Recorder());
  EXPECT_TRUE(events.empty()) << "never inside the call";
  world.Tick(0.05f);
  EXPECT_EQ(events, (std::vector<std::string>{"failed -24"}));

  LoadNow(AdFormat::Interstitial, "a");
  LoadNow(AdFormat::Rewarded, "b");
  events.clear();
  net.Show(AdFormat::Interstitial, "a", Recorder());
  EXPECT_FALSE(net.IsReady(AdFormat::Interstitial, "a")) << "the cached ad is used up";
  // Ad "b" is loaded, so its refusal with -23 comes from "a" being up. An ad that is not ready
  // gives -24, as above.
  net.Show(AdFormat::Rewarded, "b", Recorder());
  world.Tick(0.05f);
  EXPECT_EQ(events, (std::vector<std::string>{"displayed", "revenue", "failed -23"}));
  EXPECT_TRUE(net.IsReady(AdFormat::Rewarded, "b")) << "a refused show keeps its ad";
}

TEST_F(SimulatedAdNetworkTest, PresenterAnswerDecidesHowTheShowEnds) {
  struct Case {
    AdFormat format;
    PresenterAnswer answer;
    std::vector<std::string> expected;
  };
  // A reward needs both a rewarded ad and a full watch. A failed presentation reports its code
  // alone, with no displayed or revenue event before it.
  const Case cases[] = {
      {AdFormat::Rewarded, PresenterAnswer::Watch, {"displayed", "revenue", "reward", "hidden"}},
      {AdFormat::Rewarded, PresenterAnswer::Close, {"displayed", "revenue", "hidden"}},
      {AdFormat::Rewarded, PresenterAnswer::Fail, {"failed -4205"}},
      {AdFormat::Interstitial, PresenterAnswer::Watch, {"displayed", "revenue", "hidden"}},
  };
  Configure("ad_seconds=2");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SettingsName(c.format)) + " answer " + std::to_string(static_cast<int>(c.answer)));
    LoadNow(c.format, "u");
    events.clear();
    // Given before the show, the answer waits in the presenter's queue for the next ad.
    net.scriptedPresenter().Answer(c.answer);
    net.Show(c.format, "u", Recorder());
    // Halfway through the 2 s countdown, a watched ad has reported displayed and revenue and
    // nothing more. The 1.5 s that follow take the total to 2.5 s, past its end.
    Run(1);
    if (c.answer == PresenterAnswer::Watch) {
      EXPECT_EQ(events.size(), 2u) << "a watched ad stays up for its countdown";
      EXPECT_TRUE(net.isShowingFullScreenAd());
    }
    Run(1.5f);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(net.isShowingFullScreenAd());
  }
}

TEST_F(SimulatedAdNetworkTest, RewardComesBeforeOrAfterHiddenAsOftenAsConfigured) {
  struct Case {
    const char* settings;
    std::vector<std::string> expected;
    bool rewardInLaterFrame;
  };
  // The last column asks for more than order: with reward_order=after the reward must come in a
  // later frame than hidden, not merely later in the same one.
  const Case cases[] = {
      {"reward_order=before", {"reward", "hidden"}, false},
      {"reward_order=after", {"hidden", "reward"}, true},
      {"reward_order=before,reward_reports=2", {"reward", "reward", "hidden"}, false},
      {"reward_order=after,reward_reports=2", {"hidden", "reward", "reward"}, true},
      {"reward_reports=0", {"hidden"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Configure(c.settings);
    LoadNow(AdFormat::Rewarded, "r");
    events.clear();
    // Both frames are reset so that a value from the previous row cannot satisfy the comparison
    // below.
    rewardFrame = hiddenFrame = -1;
    net.Show(AdFormat::Rewarded, "r", Recorder());
    Run(6);
    // Those two events open each of these shows. Dropping them leaves the part that the settings
    // change.
    events.erase(events.begin(), events.begin() + 2);  // displayed, revenue
    EXPECT_EQ(events, c.expected);
    if (c.rewardInLaterFrame) {
      EXPECT_GT(rewardFrame, hiddenFrame);
    }
  }
}

TEST_F(SimulatedAdNetworkTest, FullScreenAdPausesTheApplicationWhileUp) {
  for (const char* settings : {"pause_app=1", "pause_app=0"}) {
    SCOPED_TRACE(settings);
    Configure(settings);
    LoadNow(AdFormat::Interstitial, "i");
    net.Show(AdFormat::Interstitial, "i", Recorder());
    // One second in, the ad is still up, so the pause flag shows the setting at work. After five
    // more it is gone, and the application must be running under either setting.
    Run(1);
    EXPECT_EQ(Application::isPaused(), std::string(settings) == "pause_app=1");
    Run(5);
    EXPECT_FALSE(Application::isPaused());
  }
}

// Stands in for a real presenter: it keeps a copy of each ad handed to it and answers by poll
// count, ignoring the elapsed time. The second poll is a click, which leaves the ad up, and the
// fourth ends it as watched. The count is not reset by Present, so an instance suits a single ad.
class RecordingPresenter : public FullScreenAdPresenter {
 public:
  void Present(const FullScreenAd& ad) override { presented.push_back(ad); }
  AdPresentation Poll(float) override {
    ++polls;
    return polls == 2 ? AdPresentation::Clicked : polls == 4 ? AdPresentation::Watched : AdPresentation::Showing;
  }
  std::vector<FullScreenAd> presented;
  int polls = 0;
};

TEST_F(SimulatedAdNetworkTest, InstalledPresenterGetsTheLabelledAdAndReportsClicks) {
  Configure("ad_seconds=3");
  auto presenter = std::make_shared<RecordingPresenter>();
  net.SetPresenter(presenter);
  LoadNow(AdFormat::Rewarded, "r");
  events.clear();
  net.Show(AdFormat::Rewarded, "r", Recorder());
  // Four ticks of 0.05 s, enough for the four polls. The reward arrives although the countdown is
  // 3 s, so the presenter's answer ends the ad and not the network's clock.
  Run(0.2f);
  ASSERT_EQ(presenter->presented.size(), 1u);
  EXPECT_EQ(presenter->presented[0].adUnitId, "r");
  EXPECT_NE(presenter->presented[0].label.find("Test Ad"), std::string::npos);
  EXPECT_EQ(presenter->presented[0].countdownSeconds, 3.0f);
  EXPECT_TRUE(presenter->presented[0].rewarded);
  EXPECT_EQ(events, (std::vector<std::string>{"displayed", "revenue", "clicked", "reward", "hidden"}));
  EXPECT_EQ(net.scriptedPresenter().presentedCount(), 0);
}

TEST(ScriptedAdPresenterTest, AnswerGoesToTheAdOnScreenElseToTheNext) {
  ScriptedAdPresenter p;
  p.SetDefaultAnswer(PresenterAnswer::Wait);
  FullScreenAd ad;
  ad.countdownSeconds = 1;
  p.Present(ad);
  EXPECT_EQ(p.Poll(5), AdPresentation::Showing) << "Wait holds the ad";
  // The ad on screen takes this first answer. The second one finds it already answered and stays
  // queued for the next Present.
  p.Answer(PresenterAnswer::Close);
  p.Answer(PresenterAnswer::Fail);
  EXPECT_EQ(p.Poll(0), AdPresentation::Closed);
  EXPECT_EQ(p.queuedAnswers(), 1u);
  p.Present(ad);
  // The queued Fail wins over the default Wait, and it takes effect without any time passing.
  EXPECT_EQ(p.Poll(0), AdPresentation::Failed);
  // Nothing is on screen now, so the answer is kept for the ad presented next.
  p.Answer(PresenterAnswer::Watch);
  p.Present(ad);
  EXPECT_EQ(p.Poll(0.6f), AdPresentation::Showing) << "Watch waits out the countdown";
  // 0.6 s is below the 1 s countdown and 1.2 s is past it, so polls add up their elapsed time.
  EXPECT_EQ(p.Poll(0.6f), AdPresentation::Watched);
  EXPECT_FALSE(p.isShowing());
}

}  // namespace
}  // namespace rr
