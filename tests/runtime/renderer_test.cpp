// The renderer's passes, drawn offscreen and read back pixel by pixel: small scenes built in
// code with exactly what a pass needs, through the desktop and the ES 3.0 paths.
#include "runtime/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "runtime/offscreen_view.h"

namespace rr {
namespace {

constexpr int kWidth = 740, kHeight = 360;

struct Pixel {
  int r, g, b;
};

// Rows counted from the bottom, as GL reads them.
Pixel At(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
  return {p[0], p[1], p[2]};
}

class RendererTest : public ::testing::TestWithParam<GlFlavour> {
 protected:
  void SetUp() override {
    std::string error;
    view = OffscreenView::Create(kWidth, kHeight, &error, GetParam());
    if (!view && error.find("shader") != std::string::npos) FAIL() << error;
    if (!view) GTEST_SKIP() << "no offscreen GL here: " << error;
    world.MakeCurrent();
    Screen::Reset();
    Screen::SetSize(kWidth, kHeight);
  }

  // A camera at the origin looking north (+z), clearing to black.
  Camera* AddCamera(Vector3 at = Vec3::zero, Vector3 euler = Vec3::zero) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Camera");
    g->tag = Camera::kMainCameraTag;
    g->transform()->SetPositionAndRotation(at, Euler(euler.x, euler.y, euler.z));
    auto* cam = g->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    cam->fieldOfView = 60;
    return cam;
  }

  std::vector<std::uint8_t> Draw() {
    world.Tick(1.0f / 60);
    std::string error;
    EXPECT_TRUE(view->Draw(world, &error)) << error;
    return view->ReadPixels();
  }

  LogCapture quiet;
  World world;
  std::unique_ptr<OffscreenView> view;
};

// ---- Facing labels ----

// A world canvas of solid red, one metre tall at its own scale, facing the camera with its
// height kept between 40 and 90 pixels of a 720-pixel view (20 and 45 here).
Canvas* AddLabel(World& world, Vector3 at, float yaw) {
  World::BuildScope scope(world);
  GameObject* g = GameObject::Create("Label");
  g->transform()->SetPositionAndRotation(at, Euler(0, yaw, 0));
  g->transform()->SetLocalScale(Vector3(0.01f));
  auto* canvas = g->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->facing = {.faceCamera = true, .minPixelHeight = 40, .maxPixelHeight = 90};
  g->AddComponent<RectTransform>()->SetSizeDelta({200, 100});
  RectTransform* fill = RectTransform::Create("Fill", g->transform());
  fill->Stretch();
  fill->gameObject()->AddComponent<Image>()->color = Color(1, 0, 0, 1);
  return canvas;
}

int RedRunInColumn(const std::vector<std::uint8_t>& pixels, int x) {
  int rows = 0;
  for (int y = 0; y < kHeight; ++y)
    if (const Pixel p = At(pixels, x, y); p.r > 128 && p.g < 64) ++rows;
  return rows;
}

TEST_P(RendererTest, AFacingLabelKeepsItsScreenHeightWithinItsClampNearAndFar) {
  AddCamera();
  // Turned half away: a plain world canvas would be edge-on and mirrored from here.
  Canvas* label = AddLabel(world, {0, 0, 1}, 100);
  struct Case {
    float distance;
    int minRows, maxRows;
  };
  // At 1 m the metre-tall label would fill the view; at 30 m it would be 10 pixels.
  for (const Case c : {Case{1, 44, 46}, Case{30, 19, 21}, Case{10, 29, 33}}) {
    label->transform()->SetPosition({0, 0, c.distance});
    const auto pixels = Draw();
    const int rows = RedRunInColumn(pixels, kWidth / 2);
    EXPECT_GE(rows, c.minRows) << "at " << c.distance << " m";
    EXPECT_LE(rows, c.maxRows) << "at " << c.distance << " m";
  }
}

TEST_P(RendererTest, AFacingLabelFadesWithDistanceAndIsNotDrawnBehindTheCamera) {
  AddCamera();
  Canvas* label = AddLabel(world, {0, 0, 10}, 0);
  label->facing.fadeStart = 5;
  label->facing.fadeEnd = 15;
  const Pixel half = At(Draw(), kWidth / 2, kHeight / 2);
  EXPECT_NEAR(half.r, 128, 12) << "halfway through the fade";

  label->transform()->SetPosition({0, 0, 20});
  EXPECT_EQ(At(Draw(), kWidth / 2, kHeight / 2).r, 0) << "faded out";

  label->facing.fadeEnd = 0;
  label->transform()->SetPosition({0, 0, -3});
  EXPECT_EQ(RedRunInColumn(Draw(), kWidth / 2), 0) << "behind the camera";
}

// ---- Shadows ----

// A box held up over a wide slab in a sun slanting down towards +x, seen from straight above:
// the ground in the box's shadow is darker than the same ground in the sun, and only because of
// the shadow.
TEST_P(RendererTest, TheSunsShadowDarkensTheGroundUnderAnObject) {
  Camera* cam = AddCamera({0, 14, 0}, {90, 0, 0});
  {
    World::BuildScope scope(world);
    auto solid = [](const char* name, Vector3 at, Vector3 size) {
      GameObject* g = GameObject::Create(name);
      g->transform()->SetPosition(at);
      g->transform()->SetLocalScale(size);
      auto* r = g->AddComponent<MeshRenderer>();
      r->color = Color(0.6f, 0.6f, 0.6f);
      return r;
    };
    solid("Ground", {0, -0.5f, 0}, {40, 1, 40})->castShadows = false;
    solid("Box", {0, 2, 0}, {1, 1, 1});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(LookRotation(Normalized(Vector3(1, -2, 0))));
    auto* light = sun->AddComponent<Light>();
    light->shadowStrength = 1;
    RenderSettings::Current().sun = light;
  }
  auto brightness = [&](const std::vector<std::uint8_t>& pixels, Vector3 world) {
    const Vector3 s = cam->WorldToScreenPoint(world);
    const Pixel p = At(pixels, static_cast<int>(s.x), static_cast<int>(s.y));
    return p.r + p.g + p.b;
  };
  const Vector3 shaded(1.2f, 0, 0), sunny(-3, 0, 0);  // the box's shadow falls 0.25 .. 1.75 m east
  const auto withShadows = Draw();
  EXPECT_LT(brightness(withShadows, shaded), brightness(withShadows, sunny) * 0.8);

  view->renderer().shadows.enabled = false;
  const auto without = Draw();
  EXPECT_NEAR(brightness(without, shaded), brightness(without, sunny), 6);
  EXPECT_NEAR(brightness(without, sunny), brightness(withShadows, sunny), 6) << "the sunny ground is as lit";
}

// A caster beside the view, its shadow falling into it: left out of the map, its shadow would
// be missing from the ground the camera sees.
TEST_P(RendererTest, ACasterOutOfViewStillShadowsTheGroundInView) {
  Camera* cam = AddCamera({0, 14, 0}, {90, 0, 0});
  {
    World::BuildScope scope(world);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->transform()->SetLocalScale({60, 1, 60});
    ground->AddComponent<MeshRenderer>()->castShadows = false;
    // Well left of the view at its height; the sun carries its shadow 5 m east, into view.
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({-20, 10, 0});
    box->AddComponent<MeshRenderer>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(LookRotation(Normalized(Vector3(1, -2, 0))));
    auto* light = sun->AddComponent<Light>();
    light->shadowStrength = 1;
    RenderSettings::Current().sun = light;
  }
  ASSERT_LT(cam->WorldToScreenPoint({-20, 10, 0}).x, 0) << "the box itself is out of view";
  const auto pixels = Draw();
  auto brightness = [&](Vector3 at) {
    const Vector3 s = cam->WorldToScreenPoint(at);
    const Pixel p = At(pixels, static_cast<int>(s.x), static_cast<int>(s.y));
    return p.r + p.g + p.b;
  };
  EXPECT_LT(brightness({-15, 0, 0}), brightness({-15, 0, 3}) * 0.8);
}

// ---- Screen widgets ----

// Shapes and text are drawn by separate programs, in as few draws as keep the order: text under
// a later opaque panel stays hidden, and text clear of it still shows.
TEST_P(RendererTest, TextUnderALaterPanelStaysHiddenAndTextBesideItShows) {
  {
    World::BuildScope scope(world);
    GameObject* hud = GameObject::Create("Hud");
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->scaleMode = ScaleMode::ConstantPixelSize;  // canvas units are pixels
    canvas->constantScaleFactor = 1;
    auto widget = [&](const char* name, Vector2 at, Vector2 size) {
      RectTransform* rt = RectTransform::Create(name, hud->transform());
      rt->SetAnchoredPosition(at);
      rt->SetSizeDelta(size);
      return rt->gameObject();
    };
    widget("Backdrop", {0, 0}, {700, 300})->AddComponent<Image>()->color = Color(0.3f, 0.3f, 0.3f, 1);
    for (const auto& [name, x] : {std::pair{"Hidden", -200.0f}, std::pair{"Shown", 200.0f}}) {
      auto* t = widget(name, {x, 0}, {300, 100})->AddComponent<Text>();
      t->text = "MMMM";
      t->fontSize = 60;
      t->color = Color::white();
      // The panel goes between the two texts in the draw order.
      if (x < 0) widget("Panel", {-200, 0}, {320, 120})->AddComponent<Image>()->color = Color(0, 0, 1, 1);
    }
  }
  const auto pixels = Draw();
  int notBlue = 0, white = 0;
  for (int y = 130; y < 230; ++y)
    for (int x = 20; x < 320; ++x)
      if (const Pixel p = At(pixels, x, y); p.r != 0 || p.g != 0 || p.b != 255) ++notBlue;
  for (int y = 130; y < 230; ++y)
    for (int x = 420; x < 720; ++x)
      if (const Pixel p = At(pixels, x, y); p.r > 200 && p.g > 200 && p.b > 200) ++white;
  EXPECT_EQ(notBlue, 0) << "the panel covers the text before it";
  EXPECT_GT(white, 200) << "the text after the panel, beside it, shows";
}

INSTANTIATE_TEST_SUITE_P(Flavours, RendererTest, ::testing::Values(GlFlavour::DesktopCore, GlFlavour::Es3),
                         [](const auto& info) { return info.param == GlFlavour::Es3 ? "Es3" : "Desktop"; });

}  // namespace
}  // namespace rr
