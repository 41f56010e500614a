#include "runtime/test_ad_presenter.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace rr {
namespace {

class TestAdPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeCurrent(); }
  void Show(float countdown, bool rewarded = true) {
    FullScreenAd ad;
    ad.format = rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
    ad.label = rewarded ? "Test Ad: Rewarded video" : "Test Ad: Interstitial";
    ad.countdownSeconds = countdown;
    ad.rewarded = rewarded;
    presenter.Present(ad);
    world.Tick(0.01f);
  }
  GameObject* Find(const char* path) {
    for (const auto& g : world.objects())
      if (g->name == "TestAdOverlay")
        if (Transform* t = g->transform()->Find(path)) return t->gameObject();
    return nullptr;
  }
  void PressClose() { Find("Sheet/Close")->GetComponent<Button>()->Press(); }
  // Polls as the network does, once a frame, until the ad ends (or frames run out).
  AdPresentation PollFor(float seconds) {
    AdPresentation last = AdPresentation::Showing;
    for (float t = 0; t < seconds; t += 0.1f) {
      last = presenter.Poll(0.1f);
      world.Tick(0.1f);
      if (last != AdPresentation::Showing && last != AdPresentation::Clicked) break;
    }
    return last;
  }

  World world;
  TestAdPresenter presenter;
};

TEST_F(TestAdPresenterTest, ShowsLabelAndCountdownAndGoesAwayWhenClosed) {
  Show(2);
  ASSERT_NE(Find("Sheet/Label"), nullptr);
  EXPECT_EQ(Find("Sheet/Label")->GetComponent<Text>()->text, "Test Ad: Rewarded video");
  EXPECT_EQ(presenter.Poll(0.5f), AdPresentation::Showing);
  EXPECT_EQ(Find("Sheet/Countdown")->GetComponent<Text>()->text, "Reward in 2 s");
  EXPECT_EQ(PollFor(3), AdPresentation::Showing);  // nobody closes it
  PressClose();
  EXPECT_EQ(presenter.Poll(0.1f), AdPresentation::Watched);
  world.Tick(0.01f);
  EXPECT_EQ(Find("Sheet"), nullptr);
  EXPECT_FALSE(presenter.isShowing());
}

// An interstitial pays nothing, so it never speaks of a reward; and the game does not show
// through either kind.
TEST_F(TestAdPresenterTest, AnInterstitialCountsDownWithoutAWordOfRewardOnAnOpaqueSheet) {
  Show(2, false);
  EXPECT_EQ(presenter.Poll(0.5f), AdPresentation::Showing);
  const Text* countdown = Find("Sheet/Countdown")->GetComponent<Text>();
  EXPECT_EQ(countdown->text, "Ad ends in 2 s");
  PollFor(2);
  EXPECT_EQ(countdown->text, "Close the ad");
  for (const char* cover : {"Backing", "Sheet"}) EXPECT_EQ(Find(cover)->GetComponent<Image>()->color.a, 1.0f) << cover;
}

// --ads ad_seconds takes any length; the countdown says it whole rather than wrap past 32 bits.
TEST_F(TestAdPresenterTest, ACountdownPastTheIntRangeReadsAsItsSeconds) {
  Show(3e9f);
  presenter.Poll(0);
  EXPECT_EQ(Find("Sheet/Countdown")->GetComponent<Text>()->text, "Reward in 3000000000 s");
}

TEST_F(TestAdPresenterTest, ClosingEarlyEarnsNothingAndScriptsAnswerIt) {
  Show(5);
  PressClose();
  EXPECT_EQ(presenter.Poll(0.1f), AdPresentation::Closed);

  Show(5);
  presenter.Answer(script::Ad::Answer::Fail);
  EXPECT_EQ(presenter.Poll(0.1f), AdPresentation::Failed);

  Show(1);
  presenter.Answer(script::Ad::Answer::Watch);
  EXPECT_EQ(presenter.Poll(0.5f), AdPresentation::Showing);  // watching waits out the countdown
  EXPECT_EQ(PollFor(2), AdPresentation::Watched);
}

}  // namespace
}  // namespace rr
