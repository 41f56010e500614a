/*
 * Checks canvas scaling, the draw order of widgets inside a canvas, and the order of canvases
 * among themselves. Scaling tests resize the screen and compare canvas units with pixels. The two
 * ordering tests ask for a list, change the hierarchy, flags or sorting values, and ask again,
 * because the lists are kept between calls and must notice every such change. Their steps build on
 * one another, so moving or removing one alters what the later expectations mean.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_fixture.h"

namespace rr::testing {
namespace {

using CanvasTest = UiTest;

TEST_F(CanvasTest, OverlayScalesFromTheReferenceByTheShorterSide) {
  struct Case {
    int width, height;
    float scale;
  };
  // The reference is 2960 x 1440, where the scale is 1. For 1920 x 1080 the shorter side gives
  // 1080 / 1440 = 0.75, while the width would give about 0.65. The portrait 1080 x 1920 has the
  // same shorter side and so the same scale.
  const Case cases[] = {{2960, 1440, 1.0f}, {1920, 1080, 0.75f}, {1480, 720, 0.5f}, {1080, 1920, 0.75f}, {5920, 2880, 2.0f}};
  Canvas* canvas = MakeCanvas();
  // A corner badge 100 x 50 units, 20 units in from the top-right corner.
  RectTransform* badge = RectTransform::Create("Badge", canvas->rectTransform());
  // Anchors and pivot both at the top-right make the position an offset from that corner, so the
  // negative values move the badge inwards.
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetPivot({1, 1});
  badge->SetAnchoredPosition({-20, -20});
  badge->SetSizeDelta({100, 50});

  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
    Rect r = canvas->rectTransform()->rect();
    // Canvas units are pixels divided by the scale: 1920 / 0.75 = 2560 units across.
    EXPECT_FLOAT_EQ(r.width, c.width / c.scale);
    EXPECT_FLOAT_EQ(r.height, c.height / c.scale);
    // Overlay world space is screen pixels.
    auto corners = badge->GetWorldCorners();
    // Corner 2 is the top-right and corner 0 the bottom-left. The far edges lie at margin plus
    // size, 20 + 100 = 120 and 20 + 50 = 70 units. At 1920 x 1080 the badge runs from x = 1920 -
    // 90 = 1830 to 1920 - 15 = 1905.
    EXPECT_NEAR(corners[2].x, c.width - 20 * c.scale, 1e-3);
    EXPECT_NEAR(corners[2].y, c.height - 20 * c.scale, 1e-3);
    EXPECT_NEAR(corners[0].x, c.width - 120 * c.scale, 1e-3);
    EXPECT_NEAR(corners[0].y, c.height - 70 * c.scale, 1e-3);
  }
}

TEST_F(CanvasTest, ConstantPixelSizeAndWorldSpaceDoNotScaleWithTheScreen) {
  Canvas* constant = MakeCanvas("Constant");
  constant->scaleMode = ScaleMode::ConstantPixelSize;
  constant->constantScaleFactor = 2;
  // This local hides the fixture's world for the rest of the test.
  Canvas* world = MakeCanvas("World");
  world->renderMode = RenderMode::WorldSpace;
  world->rectTransform()->SetSizeDelta({4, 2});
  world->transform()->SetPosition({10, 1, 5});
  Screen::SetSize(1920, 1080);
  EXPECT_FLOAT_EQ(constant->scaleFactor(), 2);
  // 1920 pixels at a fixed factor of 2 are 960 units.
  EXPECT_FLOAT_EQ(constant->rectTransform()->rect().width, 960);
  EXPECT_FLOAT_EQ(world->scaleFactor(), 1);
  // A world-space canvas stays where its Transform puts it, at its own size.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(world->transform()->position(), Vector3(10, 1, 5));
  EXPECT_FLOAT_EQ(world->rectTransform()->rect().width, 4);
}

TEST_F(CanvasTest, DrawOrderPutsChildrenOverParentsAndSkipsHiddenWidgets) {
  Canvas* canvas = MakeCanvas();
  Image* panel = Widget(canvas, "Panel", {0, 0, 500, 500});
  Image* a = Widget(panel, "A", {0, 0, 10, 10});
  Image* b = Widget(panel, "B", {0, 0, 10, 10});
  Image* hidden = Widget(panel, "Hidden", {0, 0, 10, 10});
  Image* off = Widget(canvas, "Off", {0, 0, 10, 10});
  // Two ways of hiding: the whole object is made inactive here, and just the graphic component is
  // disabled on the next line.
  hidden->gameObject()->SetActive(false);
  off->SetEnabled(false);
  EXPECT_EQ(canvas->GraphicsInDrawOrder(), (std::vector<Graphic*>{panel, a, b}));
  // The list is kept between calls; every change to what it shows is seen at the next one.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(canvas->GraphicsInDrawOrder(), (std::vector<Graphic*>{panel, b, a}));
  hidden->gameObject()->SetActive(true);
  off->SetEnabled(true);
  EXPECT_EQ(canvas->GraphicsInDrawOrder(), (std::vector<Graphic*>{panel, b, a, hidden, off}));
  Image* added = Widget(panel, "Added", {0, 0, 10, 10});
  // Takes A out of the panel's subtree and puts it under Off, so it is drawn right after its new
  // parent.
  a->transform()->SetParent(off->transform());
  EXPECT_EQ(canvas->GraphicsInDrawOrder(), (std::vector<Graphic*>{panel, b, hidden, added, off, a}));
  // As first sibling Off would now come before the panel. Deactivating the panel hides its whole
  // subtree, and A stays only because it was moved out earlier.
  off->transform()->SetSiblingIndex(0);
  panel->gameObject()->SetActive(false);
  EXPECT_EQ(canvas->GraphicsInDrawOrder(), (std::vector<Graphic*>{off, a}));
  // Destroying Off takes its child A with it, and the panel is still inactive, so nothing is left
  // to draw. The tick lets the destruction take effect.
  World::Current().Destroy(off->gameObject());
  World::Current().Tick(0.02f);
  EXPECT_TRUE(canvas->GraphicsInDrawOrder().empty());
}

TEST_F(CanvasTest, CanvasesSortWorldSpaceFirstThenBySortingOrderThenCreation) {
  Canvas* hud = MakeCanvas("Hud", 0);
  Canvas* popup = MakeCanvas("Popup", 5);
  Canvas* late = MakeCanvas("Late", 0);
  Canvas* label = MakeCanvas("Label", 100);
  label->renderMode = RenderMode::WorldSpace;
  Canvas* off = MakeCanvas("Off", 9);
  off->SetEnabled(false);
  // Label comes first despite its order of 100, because world space outranks sortingOrder. Hud and
  // Late tie at 0 and keep creation order, and the disabled canvas is left out.
  EXPECT_EQ(Canvas::SortedCanvases(), (std::vector<Canvas*>{label, hud, late, popup}));
  // Kept between calls, sorted again after any change to the set or to a canvas's order.
  auto names = [] {
    std::string out;
    for (const Canvas* c : Canvas::SortedCanvases()) out += (out.empty() ? "" : " ") + c->gameObject()->name;
    return out;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* order;
  };
  // The steps are cumulative: each order is the previous one after a single change. For example,
  // Popup (5) goes before Label (100) once both are in world space, and Off (9) lands after Hud,
  // which the first step raised to 7.
  const Step steps[] = {
      {"sortingOrder raised", [&] { hud->sortingOrder = 7; }, "Label Late Popup Hud"},
      {"switched to world space", [&] { popup->renderMode = RenderMode::WorldSpace; }, "Popup Label Late Hud"},
      {"a canvas enabled", [&] { off->SetEnabled(true); }, "Popup Label Late Hud Off"},
      {"a canvas added", [&] { MakeCanvas("Added", -1); }, "Popup Label Added Late Hud Off"},
      {"a canvas nested under another", [&] { late->transform()->SetParent(hud->transform()); },
       "Popup Label Added Hud Off"},
      {"a canvas's object hidden", [&] { label->gameObject()->SetActive(false); }, "Popup Added Hud Off"},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(names(), s.order) << s.what;
  }
}

}  // namespace
}  // namespace rr::testing
