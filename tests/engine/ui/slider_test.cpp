/*
 * Checks the widgets that hold a value: a slider, a toggle and an image's fill. Values are set by
 * call or by simulated touches, and listeners record each notification, so the tests see both the
 * stored value and whether a change was announced. The slider's recorder lives in its fixture,
 * while the toggle test keeps its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/debug.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

namespace rr::testing {
namespace {

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    // A 1000-unit track from x = 100 to 1100, with a fill stretched along it.
    Image* track = Widget(canvas, "Slider", {100, 100, 1000, 50});
    slider = track->gameObject()->AddComponent<Slider>();
    RectTransform* fill = RectTransform::Create("Fill", track->rectTransform());
    fill->Stretch();
    slider->fillRect = fill;
    slider->SetMaxValue(10);
    // Added last, so nothing the set-up itself changes ends up in the record.
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ValuesAreClampedAndNotifyOnlyWhenTheyChange) {
  struct Case {
    float set;
    float value;
    bool notifies;
  };
  // The rows run in order on one slider, so each depends on the value the row before left: 15
  // clamps to 10 and notifies, then 12 also clamps to 10, which is no change and stays silent.
  const Case cases[] = {
      {5, 5, true}, {5, 5, false}, {15, 10, true}, {12, 10, false}, {-3, 0, true}, {0, 0, false}, {2.25f, 2.25f, true},
  };
  for (const Case& c : cases) {
    changes.clear();
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
    EXPECT_EQ(changes, c.notifies ? std::vector<float>{c.value} : std::vector<float>{}) << c.set;
  }
  changes.clear();
  slider->SetValueWithoutNotify(7);
  EXPECT_FLOAT_EQ(slider->value(), 7);
  EXPECT_TRUE(changes.empty());
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);
  // Even a silent set must move the fill: 7 of 10 puts its right anchor at 0.7.
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.7f);
}

TEST_F(SliderTest, RangeAndRoundingReclampTheValue) {
  slider->SetValue(7.4f);
  changes.clear();
  slider->SetWholeNumbers(true);
  EXPECT_FLOAT_EQ(slider->value(), 7);
  slider->SetMaxValue(5);
  EXPECT_FLOAT_EQ(slider->value(), 5);
  slider->SetMaxValue(-1);  // below the minimum: raised to it
  EXPECT_FLOAT_EQ(slider->maxValue(), 0);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  // Minimum and maximum are both 0 here, so a plain division would be 0 / 0.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);  // empty range
  EXPECT_EQ(changes, (std::vector<float>{7, 5, 0}));
}

TEST_F(SliderTest, NotANumberIsIgnoredWithOneWarning) {
  slider->SetValue(4);
  LogCapture log;
  slider->SetValue(NAN);
  slider->SetValue(NAN);
  slider->SetNormalizedValue(NAN);
  EXPECT_FLOAT_EQ(slider->value(), 4);
  // The three bad calls share one warning, whichever setter they came through.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(SliderTest, DraggingAlongTheTrackSetsTheValue) {
  // The track starts at 100 and is 1000 long: (350 - 100) / 1000 = 0.25, times the maximum of 10
  // gives 2.5.
  Down({350, 120});  // a quarter of the way
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  MoveTo({850, 130});
  EXPECT_FLOAT_EQ(slider->value(), 7.5f);
  MoveTo({5000, 130});  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 10);
  Up({5000, 130});
  // Lifting the finger adds no entry, because the value was already 10.
  EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10}));

  slider->interactable = false;
  Down({350, 120});
  Up({350, 120});
  EXPECT_FLOAT_EQ(slider->value(), 10);
}

using ToggleTest = UiTest;

TEST_F(ToggleTest, ClickFlipsAndShowsTheCheckMark) {
  Canvas* canvas = MakeCanvas();
  Image* box = Widget(canvas, "Toggle", {0, 0, 100, 100});
  Image* check = Widget(box, "Check", {0, 0, 100, 100});
  // The check mark covers the whole box; left out of hit testing, it lets the box take the tap.
  check->raycastTarget = false;
  Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
  toggle->graphic = check;
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  // The toggle starts on, so the first tap turns it off.
  Tap({50, 50});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  toggle->SetIsOn(false);  // no change, no call
  // Turned on silently, it goes off again at the next tap, which is why both recorded changes are
  // false.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->enabled());
  Tap({50, 50});
  EXPECT_EQ(changes, (std::vector<bool>{false, false}));
}

using ImageTest = UiTest;

TEST_F(ImageTest, FillAmountIsClampedAndFillsFromItsOrigin) {
  Canvas* canvas = MakeCanvas();
  Image* bar = Widget(canvas, "Bar", {0, 0, 400, 20});
  bar->type = ImageType::Filled;
  struct Case {
    float set, stored;
  };
  for (Case c : {Case{0.25f, 0.25f}, Case{-0.5f, 0}, Case{1.7f, 1}, Case{NAN, 0}, Case{INFINITY, 1}}) {
    bar->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(bar->fillAmount(), c.stored) << c.set;
  }
  bar->SetFillAmount(0.25f);
  Rect left = bar->FilledRect();
  EXPECT_FLOAT_EQ(left.x, 0);
  EXPECT_FLOAT_EQ(left.width, 100);
  bar->fillOrigin = FillOrigin::Right;
  // A quarter of 400 is 100, so filling from the right starts at 400 - 100 = 300.
  EXPECT_FLOAT_EQ(bar->FilledRect().x, 300);
  bar->type = ImageType::Simple;
  EXPECT_FLOAT_EQ(bar->FilledRect().width, 400);
}

}  // namespace
}  // namespace rr::testing
