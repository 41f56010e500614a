/*
 * Checks the camera's moves between its default pose and a focus target by sampling its position
 * after a known number of frames. A move's duration is distance divided by speed, and it can be
 * left by returning smoothly or by an immediate cut.
 */
#include "game/checkpoint/camera_controller.h"

#include <gtest/gtest.h>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class CameraControllerTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
    start = camera->transform()->position();
    // The offset lies along x only, so progress shows in x and the wave shows in y.
    target = Place("Focus", start + Vector3(4, 0, 0));
    target->SetRotation(Euler(30, 90, 0));
  }
  Vector3 At() const { return camera->transform()->position(); }
  Vector3 start{0.0f};
  Transform* target = nullptr;
};

// 4 units at focusSpeed 2 take 2 s; the path rises 0.5 at a quarter, is on the line at half
// and sinks 0.5 at three quarters.
TEST_F(CameraControllerTest, FocusMovesAlongTheLineWithAWave) {
  cameraMover->FocusOnWorker(target);
  const struct {
    int frames;
    float along;
    float lift;
  } samples[] = {{30, 1, 0.5f}, {60, 2, 0}, {90, 3, -0.5f}};
  int done = 0;
  for (const auto& s : samples) {
    SCOPED_TRACE(s.frames);
    // The sample counts are totals from the start, so only the difference is ticked.
    Tick(s.frames - done);
    done = s.frames;
    EXPECT_NEAR(At().x - start.x, s.along, 1e-3f);
    EXPECT_NEAR(At().y - start.y, s.lift, 1e-3f);
  }
  // The move needs 120 frames; five more let it settle on the target.
  Tick(125 - done);
  EXPECT_EQ(At(), target->position());
  EXPECT_LT(Angle(camera->transform()->rotation(), target->rotation()), 0.01f);

  cameraMover->ReturnToDefaultView();
  Tick(125);
  EXPECT_EQ(At(), start);
}

TEST_F(CameraControllerTest, CutStopsEveryMoveAndStaysAtTheDefaultPose) {
  cameraMover->FocusOnWorker(target);
  // A second focus starts while the first is under way, so the cut has two moves to stop.
  cameraMover->FocusOnWorker(target);
  Tick(20);
  cameraMover->CutToDefaultView();
  EXPECT_EQ(At(), start);
  Tick(60);
  EXPECT_EQ(At(), start);
}

TEST_F(CameraControllerTest, AZeroDistanceJumpsInTheFirstFrame) {
  target->SetPosition(start);
  cameraMover->FocusOnWorker(target);
  // No frame is ticked: the pose must be applied within the call itself.
  EXPECT_LT(Angle(camera->transform()->rotation(), target->rotation()), 0.01f);
}

}  // namespace
}  // namespace rr::checkpoint::test
