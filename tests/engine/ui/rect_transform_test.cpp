/*
 * Checks where rectangles land on the screen and how screen points map back into them. The first
 * tests place widgets under a panel through anchors, pivot, anchored position and size delta, and
 * compare their corners with hand-worked coordinates. The later ones turn a pixel into a point
 * relative to the pivot, on a scaled overlay and then through a camera. The screen starts at scale
 * 1, so units equal pixels until a test resizes it.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "tests/engine/ui/ui_fixture.h"

namespace rr::testing {
namespace {

class RectTransformTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // A 1000 x 500 panel with its bottom-left corner at (100, 100).
    panel = Widget(canvas, "Panel", {100, 100, 1000, 500})->rectTransform();
  }
  // Suits only an upright rectangle, since all four corners are rebuilt from lo and hi; z is not
  // compared.
  static void ExpectCorners(const RectTransform& rt, Vector2 lo, Vector2 hi) {
    auto c = rt.GetWorldCorners();
    EXPECT_NEAR(c[0].x, lo.x, 1e-3);  // bottom-left
    EXPECT_NEAR(c[0].y, lo.y, 1e-3);
    EXPECT_NEAR(c[1].x, lo.x, 1e-3);  // top-left
    EXPECT_NEAR(c[1].y, hi.y, 1e-3);
    EXPECT_NEAR(c[2].x, hi.x, 1e-3);  // top-right
    EXPECT_NEAR(c[2].y, hi.y, 1e-3);
    EXPECT_NEAR(c[3].x, hi.x, 1e-3);  // bottom-right
    EXPECT_NEAR(c[3].y, lo.y, 1e-3);
  }
  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
};

TEST_F(RectTransformTest, ChildrenAreLaidOutInsideTheirParentsRect) {
  struct Case {
    const char* name;
    // sizeDelta is added to the span between the anchors, so where both anchors are equal it is
    // the size itself.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector2 lo, hi;  // expected screen corners
  };
  // Offset row: the anchor is the panel's centre (600, 350), the pivot moves to (630, 330), and
  // half of 200 x 100 to each side gives (530, 280) to (730, 380). Inset row: the anchors span
  // 1000 x 500, the negative delta leaves 960 x 480, and centring that puts the low corner at
  // (120, 110).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {500, 300}, {700, 400}},
      {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {200, 100}, {530, 280}, {730, 380}},
      {"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {1040, 540}, {1090, 590}},
      {"inset stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 110}, {1080, 590}},
      {"left column", {0, 0}, {0.25f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {350, 600}},
      {"bar on top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {100, 520}, {1100, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = RectTransform::Create(c.name, panel);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    ExpectCorners(*rt, c.lo, c.hi);
    Rect screen = rt->GetScreenRect();
    EXPECT_NEAR(screen.x, c.lo.x, 1e-3);
    EXPECT_NEAR(screen.width, c.hi.x - c.lo.x, 1e-3);
  }
}

TEST_F(RectTransformTest, ResizingTheParentMovesAndStretchesItsChildren) {
  RectTransform* fill = RectTransform::Create("Fill", panel);
  fill->Stretch();
  RectTransform* corner = RectTransform::Create("Corner", panel);
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  corner->SetSizeDelta({10, 10});
  RectTransform* grandchild = RectTransform::Create("Dot", corner);
  grandchild->SetSizeDelta({2, 2});

  // The panel's pivot is its bottom-left corner, so (100, 100) stays put and the far corner comes
  // in to (500, 300). The dot, left at its default anchors, sits on the corner widget's centre
  // (495, 295), one unit to each side.
  panel->SetSizeDelta({400, 200});
  ExpectCorners(*fill, {100, 100}, {500, 300});
  ExpectCorners(*corner, {490, 290}, {500, 300});
  ExpectCorners(*grandchild, {494, 294}, {496, 296});
  EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));  // anchored values stay

  // Whole-screen changes reach widgets through the canvas.
  Screen::SetSize(1480, 720);
  // Half the screen both ways gives scale 0.5, so (500, 300) becomes (250, 150); no frame runs
  // before the corners are read.
  ExpectCorners(*fill, {50, 50}, {250, 150});
}

TEST_F(RectTransformTest, TransformAndAnchoredPositionAreTwoViewsOfOnePlace) {
  RectTransform* child = RectTransform::Create("Child", panel);
  child->SetSizeDelta({100, 100});
  child->SetAnchoredPosition({50, 0});
  // The Transform sits at the pivot, in the parent's space (pivot at the panel's corner).
  EXPECT_EQ(child->transform()->localPosition(), Vector3(550, 250, 0));

  // Local position minus the anchor point, here the panel's centre at (500, 250), gives (100, 50).
  child->transform()->SetLocalPosition({600, 300, 0});
  EXPECT_EQ(child->anchoredPosition(), Vector2(100, 50));
  ExpectCorners(*child, {650, 350}, {750, 450});

  // Reparenting with the world pose kept keeps it on screen; its anchored position follows.
  RectTransform* other = Widget(canvas, "Other", {1500, 100, 400, 400})->rectTransform();
  // The child's pivot is at (700, 400) on screen and its new anchor, the centre of Other, at
  // (1700, 300), so keeping the pose takes an anchored position of (-1000, 100).
  child->transform()->SetParent(other->transform(), true);
  ExpectCorners(*child, {650, 350}, {750, 450});
  EXPECT_EQ(child->anchoredPosition(), Vector2(700 - 1700, 400 - 300));
  // Reparenting with local values kept keeps the anchored position instead.
  child->transform()->SetParent(panel->transform(), false);
  // The child does move on screen: measured from the panel's centre (600, 350), its pivot lands at
  // (-400, 450).
  EXPECT_EQ(child->anchoredPosition(), Vector2(700 - 1700, 400 - 300));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndBadValues) {
  RectTransform* half = RectTransform::Create("Half", panel);
  half->SetAnchors({0, 0}, {0.5f, 1});
  // The anchors span half of 1000, so a width of 300 takes a delta of 300 - 500 = -200.
  half->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(half->rect().width, 300);
  EXPECT_FLOAT_EQ(half->sizeDelta().x, -200);
  half->SetAnchoredPosition({NAN, 0});
  half->SetSizeDelta({INFINITY, 0});
  EXPECT_FLOAT_EQ(half->rect().width, 300);
  EXPECT_TRUE(IsFinite(half->anchoredPosition()));
}

TEST_F(RectTransformTest, ScreenPointToLocalPointOnAScaledOverlay) {
  // The scale follows the height here, 1080 / 1440 = 0.75, which makes the canvas 2560 x 1440
  // units around a central pivot.
  Screen::SetSize(1920, 1080);  // scale 0.75
  RectTransform* canvasRect = canvas->rectTransform();
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, {960, 540}, nullptr, local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, {1920, 0}, nullptr, local));
  EXPECT_NEAR(local.x, 1280, 1e-3);  // half the 2560-unit canvas
  EXPECT_NEAR(local.y, -720, 1e-3);
  // Pixels are divided by the scale: 75 / 0.75 = 100, the panel's corner in canvas units. Below,
  // 80 gives about 107, inside, and 70 about 93, outside.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, {75, 75}, nullptr, local));
  EXPECT_NEAR(local.x, 0, 1e-3);  // the panel's pivot: its bottom-left corner
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {80, 80}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, {70, 80}));
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, {NAN, 0}, nullptr, local));
}

TEST_F(RectTransformTest, ScreenPointToLocalPointOnAWorldSpacePanelThroughACamera) {
  GameObject* camObject = GameObject::Create("Camera");
  camObject->tag = Camera::kMainCameraTag;
  Camera* cam = camObject->AddComponent<Camera>();
  // A 4 x 2 panel 10 units in front of the camera, facing it.
  Canvas* world = MakeCanvas("WorldCanvas");
  world->renderMode = RenderMode::WorldSpace;
  RectTransform* rt = world->rectTransform();
  rt->SetSizeDelta({4, 2});
  world->transform()->SetPosition({1, 0, 10});

  // Projecting a known world point and mapping it back keeps the expected values independent of
  // the camera's field of view.
  Vector3 screenOfCentre = cam->WorldToScreenPoint({1, 0, 10});
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, Vector2(screenOfCentre), cam, local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  Vector3 screenOfCorner = cam->WorldToScreenPoint({2.5f, 0.5f, 10});
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, Vector2(screenOfCorner), cam, local));
  EXPECT_NEAR(local.x, 1.5f, 1e-3);
  EXPECT_NEAR(local.y, 0.5f, 1e-3);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, Vector2(screenOfCorner), cam));

  // Behind the camera there is nothing to hit.
  world->transform()->SetPosition({1, 0, -10});
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, Vector2(screenOfCentre), cam, local));
  // Edge-on, the plane never meets the ray.
  world->transform()->SetPosition({1, 0, 10});
  world->transform()->SetEulerAngles({0, 90, 0});
  // (1480, 720) is the middle of the screen, whose ray runs straight ahead, parallel to the turned
  // plane at x = 1.
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {1480, 720}, cam, local));
}

}  // namespace
}  // namespace rr::testing
