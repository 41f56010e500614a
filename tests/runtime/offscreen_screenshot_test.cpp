#include "runtime/offscreen_view.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "scenes/test/test_scenes.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb Expected(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

Rgb At(const std::uint8_t* rgba, int width, int x, int y, int channels) {
  const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * channels;
  return {p[0], p[1], p[2]};
}

void ExpectNear(Rgb got, Rgb want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 3) << where;
  EXPECT_NEAR(got.g, want.g, 3) << where;
  EXPECT_NEAR(got.b, want.b, 3) << where;
}

// The test scene built in world (made current) and one frame on.
void ShowTestScene(World& world) {
  world.MakeCurrent();
  Screen::Reset();
  {
    World::BuildScope scope(world);
    BuildTestScene(1);
  }
  world.Tick(1.0f / 60);
}

TEST(OffscreenScreenshot, TestSceneShowsSkyOnTopAndMarkerInTheMiddle) {
  std::string error;
  auto view = OffscreenView::Create(Screen::kDefaultWidth, Screen::kDefaultHeight, &error);
  if (!view) GTEST_SKIP() << "no offscreen GL here: " << error;

  LogCapture quiet;
  World world;
  ShowTestScene(world);
  ASSERT_TRUE(view->Draw(world, &error)) << error;

  const int w = view->width(), h = view->height();
  const std::vector<std::uint8_t> pixels = view->ReadPixels();
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h * 4);
  ExpectNear(At(pixels.data(), w, w / 2, 2, 4), Expected(kTestSkyTop), "top of the image");
  ExpectNear(At(pixels.data(), w, w / 2, h / 2, 4), Expected(kTestMarkerColor), "middle of the image");
  // The screen canvas on top: the button (bottom right, 210 x 90 pixels at this size) beside
  // its label, and the slider's fill up to its value of 0.25 (rows counted from the top).
  ExpectNear(At(pixels.data(), w, w - 40 - 15, h - 40 - 45, 4), Expected(Color(0.95f, 0.75f, 0.2f)), "button");
  const int sliderRow = h - static_cast<int>(kTestSliderY);
  ExpectNear(At(pixels.data(), w, static_cast<int>(kTestSliderLeft) + 40, sliderRow, 4),
             Expected(Color(0.3f, 0.8f, 0.4f)), "slider fill");
  const int pastFill = static_cast<int>(kTestSliderLeft + 0.6f * (kTestSliderRight - kTestSliderLeft));
  const Rgb track = At(pixels.data(), w, pastFill, sliderRow, 4);
  EXPECT_GT(std::abs(track.g - 204), 40) << "the fill stops at the slider's value";

  // The PNG holds the same picture.
  test::TempDirectory dir;
  const std::string file = dir / "shot.png";
  ASSERT_TRUE(view->WritePng(file, &error)) << error;
  int pw = 0, ph = 0, channels = 0;
  std::uint8_t* png = stbi_load(file.c_str(), &pw, &ph, &channels, 3);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(pw, w);
  EXPECT_EQ(ph, h);
  ExpectNear(At(png, pw, pw / 2, 2, 3), Expected(kTestSkyTop), "top of the PNG");
  ExpectNear(At(png, pw, pw / 2, ph / 2, 3), Expected(kTestMarkerColor), "middle of the PNG");
  stbi_image_free(png);

  EXPECT_FALSE(view->WritePng("/nonexistent/dir/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos);
}

// The renderer reads only the world it is handed: another world may be the current one (a
// scene loading beside it, an editor view), and drawing does not change which one that is.
TEST(OffscreenScreenshot, DrawsTheWorldItIsGivenWhileAnotherIsCurrent) {
  std::string error;
  auto view = OffscreenView::Create(Screen::kDefaultWidth, Screen::kDefaultHeight, &error);
  if (!view) GTEST_SKIP() << "no offscreen GL here: " << error;

  LogCapture quiet;
  World shown;
  ShowTestScene(shown);
  World current;
  current.MakeCurrent();
  ASSERT_TRUE(view->Draw(shown, &error)) << error;
  EXPECT_EQ(&World::Current(), &current);
  const int w = view->width(), h = view->height();
  const std::vector<std::uint8_t> pixels = view->ReadPixels();
  ExpectNear(At(pixels.data(), w, w / 2, 2, 4), Expected(kTestSkyTop), "top of the image");
  ExpectNear(At(pixels.data(), w, w / 2, h / 2, 4), Expected(kTestMarkerColor), "middle of the image");
  shown.MakeCurrent();
}

// The renderer keeps to OpenGL ES 3.0 so a phone build draws the same: its shaders build as
// "#version 300 es" in an ES 3.0 context and draw the same picture.
TEST(OffscreenScreenshot, SamePictureThroughOpenGlEs3) {
  std::string error;
  auto view = OffscreenView::Create(Screen::kDefaultWidth, Screen::kDefaultHeight, &error, GlFlavour::Es3);
  if (!view && error.find("shader") != std::string::npos) FAIL() << error;
  if (!view) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;

  LogCapture quiet;
  World world;
  ShowTestScene(world);
  ASSERT_TRUE(view->Draw(world, &error)) << error;
  const int w = view->width(), h = view->height();
  const std::vector<std::uint8_t> pixels = view->ReadPixels();
  ExpectNear(At(pixels.data(), w, w / 2, 2, 4), Expected(kTestSkyTop), "top of the image");
  ExpectNear(At(pixels.data(), w, w / 2, h / 2, 4), Expected(kTestMarkerColor), "middle of the image");
}

}  // namespace
}  // namespace rr
