/*
 * Drives banner views through a ticking World and checks what becomes of them: child widgets under
 * a TestBannerOverlay object, measured in screen pixels, and entries in the JSON that WriteAdState
 * writes. A banner is loaded, shown and given a tick before its widget is looked for. The expected
 * rectangles rest on the screen size and density that the fixture resets to.
 */
#include "runtime/test_banner_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "runtime/json_writer.h"
#include "runtime/ad_setup.h"
#include "sdk/banner_view.h"
#include "sdk/mobile_ads_sdk.h"
#include "tests/support/dump_reader.h"

namespace rr {
namespace {

class TestBannerOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::Reset();
    Screen::Reset();  // 1480 x 720 at 320 dpi: two pixels to the dp
    world.System<TestBannerOverlay>();
  }
  void Run(float seconds) {
    // The added half rounds to the nearest tick, so a quotient just under a whole number loses
    // none: 0.2 gives 2.5, cut to 2 ticks.
    for (int i = 0; i < static_cast<int>(seconds / 0.1f + 0.5f); ++i) world.Tick(0.1f);
  }
  std::shared_ptr<BannerView> Loaded(AdSize size, AdPosition position) {
    auto view = std::make_shared<BannerView>("unit", size, position);
    // The request gets one second, ten ticks, to finish; the view comes back loaded but not shown.
    view->LoadAd(AdRequest{});
    Run(1);
    return view;
  }
  GameObject* Widget(const char* name) {
    for (const auto& g : world.objects())
      if (g->name == "TestBannerOverlay")
        if (Transform* t = g->transform()->Find(name)) return t->gameObject();
    return nullptr;
  }
  static Rect ScreenRect(GameObject* g) {
    Canvas::ForceUpdateCanvases();
    return g->GetComponent<RectTransform>()->GetScreenRect();
  }

  World world;
};

TEST_F(TestBannerOverlayTest, ShownBannersAppearInTheirPlacesAndSizes) {
  auto strip = Loaded(AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
                      AdPosition::TopLeft);
  auto mrec = Loaded(AdSize::MediumRectangle, AdPosition::Top);
  EXPECT_EQ(Widget("AdaptiveBanner"), nullptr) << "loaded, not shown";
  // Both banners move after loading, so the rectangles below check the later position, not the one
  // given at construction.
  strip->SetPosition(AdPosition::Top);
  strip->Show();
  mrec->SetPosition(AdPosition::BottomLeft);
  mrec->Show();
  Run(0.1f);
  GameObject* top = Widget("AdaptiveBanner");
  GameObject* corner = Widget("Banner");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(corner, nullptr);
  // y counts up from the bottom, so the top banner ends at 720 and the corner one starts at 0.
  const Rect t = ScreenRect(top);
  EXPECT_NEAR(t.x, 0, 0.5f);
  EXPECT_NEAR(t.width, 1480, 0.5f);
  EXPECT_NEAR(t.yMax(), 720, 0.5f);
  EXPECT_NEAR(t.height, 108, 0.5f);  // 54 dp
  const Rect c = ScreenRect(corner);
  EXPECT_NEAR(c.x, 0, 0.5f);
  EXPECT_NEAR(c.y, 0, 0.5f);
  EXPECT_NEAR(c.width, 600, 0.5f);
  EXPECT_NEAR(c.height, 500, 0.5f);

  mrec->Hide();
  Run(0.1f);
  // Hiding leaves the widget in place but inactive, so corner can still be read; destroying the
  // strip below removes its widget.
  EXPECT_FALSE(corner->activeSelf());
  strip->Destroy();
  Run(0.2f);
  EXPECT_EQ(Widget("AdaptiveBanner"), nullptr);
}

TEST_F(TestBannerOverlayTest, DumpsSayWhichBannerIsLoadedAndShown) {
  auto strip = Loaded(AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
                      AdPosition::Top);
  // Never loaded, yet it must still be listed, after the strip that was made first.
  auto idle = std::make_shared<BannerView>("idle-unit", AdSize::MediumRectangle, AdPosition::BottomLeft);
  strip->Show();
  JsonWriter out;
  out.BeginObject();
  WriteAdState(out, world);
  out.EndObject();
  const test::Json dump = test::Json::parse(out.str(), nullptr, false);
  const test::Json& ads = dump["ads"];
  EXPECT_TRUE(ads["fullScreen"].is_null());
  ASSERT_EQ(ads["banners"].size(), 2u);
  const test::Json& first = ads["banners"][0];
  EXPECT_EQ(first["size"].get<std::string>(), "adaptive");
  EXPECT_EQ(first["position"].get<std::string>(), "Top");
  EXPECT_TRUE(first["loaded"].get<bool>());
  EXPECT_TRUE(first["shown"].get<bool>());
  const test::Json& second = ads["banners"][1];
  EXPECT_EQ(second["adUnitId"].get<std::string>(), "idle-unit");
  EXPECT_EQ(second["size"].get<std::string>(), "300x250");
  EXPECT_FALSE(second["loaded"].get<bool>());
  EXPECT_FALSE(second["shown"].get<bool>());
}

}  // namespace
}  // namespace rr
