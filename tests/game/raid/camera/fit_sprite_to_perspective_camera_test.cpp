/*
 * Checks that a backdrop sprite fills a perspective camera's view. On each tick the component sets
 * the sprite at distanceFromCamera along the camera's forward axis, turns it the same way and
 * scales it from the view height at that distance and the sprite's size. The coverage test fixes
 * the Screen size first, because the aspect ratio decides which side of the sprite limits the
 * scale, then compares the transform with geometry worked out from the camera.
 */
#include "game/raid/camera/fit_sprite_to_perspective_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace rr {
namespace {

class BackdropTest : public ::testing::Test {
 protected:
  World world;
  GameObject* view = nullptr;
  Camera* camera = nullptr;

  void SetUp() override {
    view = GameObject::Create("Main Camera");
    view->tag = Camera::kMainCameraTag;
    camera = view->AddComponent<Camera>();
    view->transform()->SetPositionAndRotation({1, 2, 3}, Euler(10, 40, 0));
  }
  void TearDown() override { Screen::Reset(); }
};

TEST_F(BackdropTest, ScreenFactorFollowsTheReferenceResolution) {
  // The 1920 x 1080 case tells the axes apart: the widths give 2960 / 1920, about 1.54, where the
  // heights would give 1.33.
  struct Case {
    int width, height;
    float factor;
  } cases[] = {{2960, 1440, 1.0f}, {1920, 1080, 2960.0f / 1920.0f}, {1480, 720, 2.0f}};
  auto* fit = GameObject::Create("Backdrop")->AddComponent<FitSpriteToPerspectiveCamera>();
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(fit->ScreenFactor(), c.factor, 1e-4) << c.width << " x " << c.height;
  }
  EXPECT_NEAR(2960.0f / 1920.0f, 1.5417f, 1e-4);
}

TEST_F(BackdropTest, CoversTheViewFromAFixedDistanceFacingTheCamera) {
  Screen::SetSize(2960, 1440);
  GameObject* backdrop = GameObject::Create("Backdrop");
  auto* sprite = backdrop->AddComponent<SpriteRenderer>();
  // The view is about 2.06 wide to 1 high. Filling its width takes a scale of 2.06 / 4 of the view
  // height, filling its height takes the whole, so the larger one covers both.
  sprite->size = {4, 1};
  auto* fit = backdrop->AddComponent<FitSpriteToPerspectiveCamera>();
  world.Tick(1.0f / 60);

  Transform* t = backdrop->transform();
  EXPECT_LT(Distance(t->position(), view->transform()->position() + view->transform()->forward() * 1000.0f), 1e-2f);
  EXPECT_LT(Distance(t->forward(), view->transform()->forward()), 1e-4f);
  // The view is taller than a 4:1 sprite is wide-for-height, so the height decides.
  float viewHeight = 2 * 1000 * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
  EXPECT_NEAR(t->localScale().x, viewHeight / 1.0f, 0.05f);
  EXPECT_EQ(t->localScale().x, t->localScale().z);

  // Every frame: the camera turns, the backdrop follows; the scale does not creep.
  view->transform()->SetRotation(Euler(0, 0, 0));
  fit->distanceFromCamera = 500;
  world.Tick(1.0f / 60);
  world.Tick(1.0f / 60);
  EXPECT_LT(Distance(t->position(), view->transform()->position() + Vec3::forward * 500.0f), 1e-2f);
  // Half the distance halves the visible height. The second tick must not shrink or grow the
  // result, so the scale cannot build on the previous one.
  EXPECT_NEAR(t->localScale().y, viewHeight / 2, 0.05f);
}

TEST_F(BackdropTest, DoesNothingWithoutASpriteOrWithAnEmptyOne) {
  GameObject* bare = GameObject::Create("Bare");
  bare->AddComponent<FitSpriteToPerspectiveCamera>();
  GameObject* empty = GameObject::Create("Empty");
  // A zero size would put a division by zero into the scale, so the transform must be left as it
  // was.
  empty->AddComponent<SpriteRenderer>()->size = {0, 0};
  empty->AddComponent<FitSpriteToPerspectiveCamera>();
  world.Tick(1.0f / 60);
  EXPECT_EQ(bare->transform()->position(), Vec3::zero);
  EXPECT_EQ(empty->transform()->localScale(), Vec3::one);
  EXPECT_TRUE(IsFinite(empty->transform()->localScale()));
}

}  // namespace
}  // namespace rr
