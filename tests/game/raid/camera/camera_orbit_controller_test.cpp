/*
 * Drives an orbit camera through the two inputs it reads: pointer events, handed straight to
 * OnPointerDown, OnDrag and OnPointerUp, turn the orbit and give it inertia, while touches in the
 * InputSystem are read in the tick for pinch zoom and two-finger pan. A tick also derives a goal
 * from yaw, pitch, distance and the target, pulls it in front of walls and eases the camera
 * towards it. The input tests therefore tick once to let the controller start before they feed it
 * anything.
 */
#include "game/raid/camera/camera_orbit_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_event_data.h"
#include "tests/game/raid/raid_test_support.h"

namespace rr {
namespace {

using test::Fields;

constexpr float kFrame = 1.0f / 60.0f;

class OrbitTest : public ::testing::Test {
 protected:
  World world;
  GameObject* target = nullptr;
  GameObject* view = nullptr;
  CameraOrbitController* orbit = nullptr;

  void SetUp() override {
    World::BuildScope scope(world);
    target = GameObject::Create("Player");
    view = GameObject::Create("Main Camera");
    // The tag is how the controller finds its camera, since the fixture does not set
    // cameraTransform.
    view->tag = Camera::kMainCameraTag;
    view->AddComponent<Camera>();
    orbit = GameObject::Create("OrbitCamera")->AddComponent<CameraOrbitController>();
    orbit->target = target->transform();
    orbit->collisionMask = LayerMask::GetMask({"Default"});
  }

  void Run(float seconds) {
    // Rounding instead of truncating keeps the frame count right when the division lands just
    // below a whole number: 0.5 s is 30 frames, not 29.
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  void Drag(Vector2 from, Vector2 to) {
    PointerEventData e;
    e.position = from;
    orbit->OnPointerDown(e);
    e.position = to;
    orbit->OnDrag(e);
  }
  void Release() {
    PointerEventData e;
    orbit->OnPointerUp(e);
  }
  InputSystem& input() { return InputSystem::Current(); }
};

TEST_F(OrbitTest, StartsBehindTheTargetWithItsRangesApplied) {
  target->transform()->SetRotation(Euler(0, 120, 0));
  // Pitch 95 and distance 50 lie outside the ranges and come back as 80 and 20; the yaw of 0 gives
  // way to the target's heading on the first tick.
  orbit->SetOrbit(0, 95, 50);
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(orbit->yaw(), 120.0f);
  EXPECT_FLOAT_EQ(orbit->pitch(), 80.0f);
  EXPECT_FLOAT_EQ(orbit->currentDistance(), 20.0f);
  EXPECT_EQ(orbit->cameraTransform.get(), view->transform());  // the main camera by default
  EXPECT_EQ(CameraOrbitController::Instance(), orbit);
}

TEST_F(OrbitTest, PlacesTheCameraOverTheShoulderLookingAtThePointAboveTheTarget) {
  target->transform()->SetPosition({3, 0, 4});
  // The camera closes a sixth of the gap per frame (10 / 60), so after 180 frames practically none
  // is left and the goal can be compared directly. The target does not turn and nothing is
  // dragged, so yaw 0, pitch 20 and distance 10 are the starting values.
  Run(3);
  const Vector3 lookAt = Vector3(3, 0, 4) + orbit->lookOffset + Euler(20, 0, 0) * Vec3::right * orbit->rightOffset;
  const Vector3 expected = lookAt + Euler(20, 0, 0) * Vec3::back * 10.0f;
  EXPECT_LT(Distance(view->transform()->position(), expected), 0.01f);
  EXPECT_LT(Distance(Normalized(lookAt - view->transform()->position()), view->transform()->forward()), 1e-3f);
}

TEST_F(OrbitTest, DraggingTurnsTheOrbitWithinThePitchRange) {
  world.Tick(kFrame);
  Drag({100, 100}, {200, 100});
  EXPECT_FLOAT_EQ(orbit->yaw(), 30.0f);  // 100 px at 0.3 degrees per pixel
  struct Case {
    float dy, pitch;
  } cases[] = {{-1000, 80}, {1000, 5}};  // dragging down raises the camera, up lowers it
  // The second case starts from the first one's 80, so it crosses the whole range before it meets
  // the lower limit.
  for (const Case& c : cases) {
    Drag({0, 0}, {0, c.dy});
    EXPECT_FLOAT_EQ(orbit->pitch(), c.pitch);
  }
  Release();
  Run(1);  // inertia clamps the same way
  EXPECT_GE(orbit->pitch(), 5.0f);
  EXPECT_LE(orbit->pitch(), 80.0f);
}

TEST_F(OrbitTest, AFlickKeepsTurningOnRealTimeThenStopsDead) {
  world.Tick(kFrame);
  Time::SetTimeScale(0);  // inertia runs on unscaled time
  Drag({100, 100}, {110, 100});
  Release();
  float yaw = orbit->yaw();
  world.Tick(kFrame);
  EXPECT_GT(orbit->yaw(), yaw);

  // The speed shrinks each frame until it is at most 0.01 degrees per second, then it is zero.
  int frames = 0;
  // The frame limit turns a speed that fails to reach zero into a failed assertion instead of an
  // endless loop.
  while ((orbit->velocity().x != 0 || orbit->velocity().y != 0) && frames < 1000) {
    world.Tick(kFrame);
    ++frames;
  }
  ASSERT_LT(frames, 1000);
  yaw = orbit->yaw();
  Run(0.5f);
  EXPECT_EQ(orbit->yaw(), yaw);
  // The time scale is global and would otherwise stay at 0 for later tests.
  Time::SetTimeScale(1);
}

TEST_F(OrbitTest, PinchZoomsWithinRangeAndTwoFingersPanTheTarget) {
  world.Tick(kFrame);
  input().TouchDown(0, {100, 100});
  input().TouchDown(1, {200, 100});
  world.Tick(kFrame);
  input().TouchMove(0, {50, 100});  // spread by 100 pixels
  input().TouchMove(1, {250, 100});
  world.Tick(kFrame);
  // The spread grew from 100 to 200 pixels, and at 0.05 units per pixel 10 - 5 leaves 5.
  EXPECT_FLOAT_EQ(orbit->currentDistance(), 5.0f);

  input().TouchMove(0, {-500, 100});  // far past the nearest distance
  input().TouchMove(1, {800, 100});
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(orbit->currentDistance(), 2.0f);

  Vector3 before = target->transform()->position();
  Vector3 right = view->transform()->right();  // the pan happens before the camera moves
  // The spread stays 1300 pixels, so zoom is out of play and only the midpoint moves. The target
  // goes against the fingers: 0.8 to the left and 0.4 down.
  input().TouchMove(0, {-400, 150});  // both fingers 100 px right and 50 px up
  input().TouchMove(1, {900, 150});
  world.Tick(kFrame);
  Vector3 moved = target->transform()->position() - before;
  EXPECT_NEAR(Dot(moved, right), -100 * 0.008f, 1e-4);
  EXPECT_NEAR(moved.y, -50 * 0.008f, 1e-4);
}

// The touch area hears every finger: a pinch (or the wheel, or a right drag, which arrive as
// one) presses two pointers on it and drags them apart or together; the orbit turns with none.
TEST_F(OrbitTest, ATwoFingerGestureOnTheTouchAreaZoomsAndPansWithoutTurning) {
  world.Tick(kFrame);
  const float yaw = orbit->yaw(), pitch = orbit->pitch();
  PointerEventData a, b;
  a.pointerId = 100, b.pointerId = 101;
  a.position = {380, 300}, b.position = {620, 300};
  input().TouchDown(100, a.position);
  input().TouchDown(101, b.position);
  orbit->OnPointerDown(a);
  orbit->OnPointerDown(b);
  world.Tick(kFrame);
  for (int step = 1; step <= 3; ++step) {
    // Each step widens the spread by 20 pixels and lifts both fingers by 20, so a drag of either
    // pointer that reached the yaw or pitch would show.
    a.position = {380.0f - 10 * step, 300.0f + 20 * step}, b.position = {620.0f + 10 * step, 300.0f + 20 * step};
    input().TouchMove(100, a.position);
    input().TouchMove(101, b.position);
    orbit->OnDrag(a);
    orbit->OnDrag(b);
    world.Tick(kFrame);
  }
  EXPECT_FLOAT_EQ(orbit->yaw(), yaw);
  EXPECT_FLOAT_EQ(orbit->pitch(), pitch);
  EXPECT_FLOAT_EQ(orbit->currentDistance(), 10.0f - 3 * 20 * 0.05f) << "three 20-pixel spreads";
  input().TouchUp(100, a.position);
  input().TouchUp(101, b.position);
  // The later finger lifts first; the one left alone must not start a turn or leave a velocity
  // behind.
  orbit->OnPointerUp(b);
  orbit->OnPointerUp(a);
  Run(0.5f);
  EXPECT_FLOAT_EQ(orbit->yaw(), yaw) << "no inertia after a pinch";
  EXPECT_FALSE(orbit->isDragging);

  Drag({100, 100}, {140, 100});  // one finger turns again
  EXPECT_FLOAT_EQ(orbit->yaw(), yaw + 40 * 0.3f);
}

TEST_F(OrbitTest, ThreeFingersNeitherZoomNorPanAndHoldTheInertia) {
  world.Tick(kFrame);
  Drag({100, 100}, {140, 100});
  Release();
  input().TouchDown(0, {100, 100});
  input().TouchDown(1, {200, 100});
  input().TouchDown(2, {300, 100});
  world.Tick(kFrame);
  // The yaw is read with three fingers already down, so the flick's remaining speed is held, not
  // spent: yaw stands still below while the velocity stays nonzero.
  float yaw = orbit->yaw();
  Vector3 position = target->transform()->position();
  input().TouchMove(0, {0, 300});
  input().TouchMove(1, {300, 300});
  input().TouchMove(2, {600, 300});
  world.Tick(kFrame);
  EXPECT_FLOAT_EQ(orbit->currentDistance(), 10.0f);
  EXPECT_EQ(target->transform()->position(), position);
  EXPECT_EQ(orbit->yaw(), yaw);
  EXPECT_NE(orbit->velocity().x, 0.0f);
}

TEST_F(OrbitTest, AWallPullsTheCameraInFrontOfIt) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 1, -5});
  wall->AddComponent<BoxCollider>()->SetSize({10, 10, 1});
  GameObject* mist = GameObject::Create("Mist");  // triggers never block
  mist->transform()->SetPosition({0, 1, -2});
  auto* trigger = mist->AddComponent<BoxCollider>();
  trigger->SetSize({10, 10, 0.5f});
  trigger->SetIsTrigger(true);
  world.Tick(kFrame);

  const Vector3 lookAt{0, 1, 0};
  // The sphere of radius 0.3 touches the face at z = -4.5 with its centre at -4.2, and stops
  // 0.1 short of that.
  Vector3 goal = orbit->ResolveCameraCollision(lookAt, {0, 1, -10});
  EXPECT_NEAR(goal.z, -4.1f, 1e-3);
  EXPECT_NEAR(goal.y, 1.0f, 1e-4);
  // The path crosses the mist but ends before the wall, so the goal comes back unchanged.
  Vector3 clear = orbit->ResolveCameraCollision(lookAt, {0, 1, -3});
  EXPECT_EQ(clear, Vector3(0, 1, -3));

  // The camera eases towards the pulled-in goal like any other.
  orbit->lookOffset = {0, 1, 0};
  // With the target at the origin and no side offset, the controller's own look point equals
  // lookAt, so the expected goal can be computed here.
  orbit->rightOffset = 0;
  orbit->SetOrbit(0, 5, 10);
  view->transform()->SetPosition({0, 1, -10});
  world.Tick(kFrame);
  Vector3 pulled = orbit->ResolveCameraCollision(lookAt, lookAt + Euler(5, 0, 0) * Vec3::back * 10.0f);
  // One frame covers kFrame * 10, a sixth, of the way: from z = -10 towards about -4.1 that is
  // roughly one unit.
  Vector3 oneFrame = Vector3(0, 1, -10) + (pulled - Vector3(0, 1, -10)) * (kFrame * 10);
  EXPECT_LT(Distance(view->transform()->position(), oneFrame), 1e-3f);
}

TEST_F(OrbitTest, GotoBackSwingsTheShortWayBehindTheTarget) {
  orbit->GotoBack = true;
  world.Tick(kFrame);
  ASSERT_FLOAT_EQ(orbit->yaw(), 0.0f);
  target->transform()->SetRotation(Euler(0, 190, 0));  // 190 degrees away: turn by -170
  world.Tick(kFrame);
  // A frame turns by 12 / 60 of the remaining angle, so a fifth of -170 gives -34 degrees.
  EXPECT_NEAR(orbit->yaw(), -170.0f * kFrame * 12, 1e-3);
  Run(3);
  // The yaw is not wrapped: it settles at -170, the same heading as 190.
  EXPECT_NEAR(orbit->yaw(), -170.0f, 0.01f);
}

TEST_F(OrbitTest, DescribesTheOrbit) {
  world.Tick(kFrame);
  Fields f(*orbit);
  EXPECT_FLOAT_EQ(f.number("yaw"), 0.0f);
  EXPECT_FLOAT_EQ(f.number("pitch"), 20.0f);
  EXPECT_FLOAT_EQ(f.number("currentDistance"), 10.0f);
  EXPECT_FALSE(f.flag("isDragging"));
  EXPECT_EQ(f.reference("target"), target->transform());
}

}  // namespace
}  // namespace rr
