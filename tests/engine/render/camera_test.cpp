#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace rr {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1920, 1080); }
  void TearDown() override { Screen::Reset(); }
  Camera* MakeCamera(const char* name, bool main = true) {
    GameObject* g = GameObject::Create(name);
    if (main) g->tag = Camera::kMainCameraTag;
    return g->AddComponent<Camera>();
  }
  World world;
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, WorldToScreenAndBackIsARoundTrip) {
  Camera* cam = MakeCamera("Cam");
  cam->fieldOfView = 50;
  cam->transform()->SetPosition({3, 4, -8});
  cam->transform()->SetEulerAngles({20, 35, 0});
  const Vector3 points[] = {{0, 0, 0}, {5, 1, 2}, {-2, 3, 10}, {3, 4, 20}};
  for (const Vector3& p : points) {
    Vector3 s = cam->WorldToScreenPoint(p);
    ExpectNear(cam->ScreenToWorldPoint(s), p);
    Vector3 v = cam->WorldToViewportPoint(p);
    ExpectNear(cam->ViewportToWorldPoint(v), p);
    // The ray through the point's screen position passes through the point.
    Ray ray = cam->ScreenPointToRay(s);
    Vector3 toPoint = p - ray.origin;
    ExpectNear(Normalized(toPoint), ray.direction);
  }
}

TEST_F(CameraTest, ProjectionMatchesTheFieldOfViewAndTheScreen) {
  Camera* cam = MakeCamera("Cam");
  cam->fieldOfView = 90;  // at distance d the view is 2d high
  // Straight ahead is the screen centre; z is the distance along the view.
  ExpectNear(cam->WorldToScreenPoint({0, 0, 7}), {960, 540, 7});
  // The top edge at distance 5 is 5 up; the right edge is 5 × aspect across.
  ExpectNear(cam->WorldToScreenPoint({0, 5, 5}), {960, 1080, 5});
  ExpectNear(cam->WorldToScreenPoint({5 * 1920.0f / 1080.0f, 0, 5}), {1920, 540, 5});
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 2}), {-2 * 1920.0f / 1080.0f, -2, 2});
  EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
  // Behind the camera the depth is negative.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0);
  // The matrices agree with the point mapping.
  glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(0, 5, 5, 1);
  EXPECT_NEAR(clip.y / clip.w, 1, 1e-4);
  EXPECT_NEAR(clip.w, 5, 1e-4);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera("Untagged", false);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  (void)untagged;
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabled again in the other order: creation order still decides.
  second->gameObject()->SetActive(true);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->tag = "Untagged";
  EXPECT_EQ(Camera::main(), second);
  Destroy(second->gameObject());
  world.Tick(0.01f);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace rr
