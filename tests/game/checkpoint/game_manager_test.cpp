/*
 * Runs the hub's SpawnCoinsDelay coroutine with chosen ends and coin counts, then checks how many
 * coins exist at given moments and that the callback comes exactly once. Time moves only through
 * Run, Tick and TickUntil, so whatever is checked before them happened inside StartCoroutine
 * itself. The last tests cover the world point that stands for a transform, and a manager without
 * a main camera.
 */
#include "game/checkpoint/game_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class GameManagerTest : public CheckpointTest {
 protected:
  // Coins are the canvas children beyond baseChildren, which must therefore be recorded after
  // BuildHub and before the first spawn.
  int coinsInFlight() const { return static_cast<int>(canvas->transform()->childCount()) - baseChildren; }
  int baseChildren = 0;
};

TEST_F(GameManagerTest, CoinsFlyInBatchesOfFiveAndCompleteOnceAfterTheLast) {
  BuildHub();
  baseChildren = canvas->transform()->childCount();
  Transform* from = Place("From", {0, 0, 0});
  Transform* to = Place("To", {2, 1, 0});
  const struct {
    int coins;
    int firstBatch;
    int afterDelay;
  } cases[] = {{7, 5, 7}, {3, 3, 3}};
  // Seven coins go out as 5 at once and 2 more within 0.12 s, when none can have landed yet
  // because pop-in and flight take at least 0.5 s. Three coins fit in one batch, so their count
  // must not grow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    int completed = 0;
    hub->StartCoroutine(hub->SpawnCoinsDelay(from, to, c.coins, nullptr, [&] { ++completed; }));
    EXPECT_EQ(coinsInFlight(), c.firstBatch);
    EXPECT_EQ(CountObjects("TempAudio_Cash"), 1);
    Run(0.12f);
    EXPECT_EQ(coinsInFlight(), c.afterDelay);
    EXPECT_EQ(completed, 0);
    Run(1.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(coinsInFlight(), 0);
  }
}

TEST_F(GameManagerTest, NoCoinsOrNoEndCompletesAtOnceWithoutSound) {
  BuildHub();
  Transform* from = Place("From", {0, 0, 0});
  const struct {
    Transform* to;
    int coins;
  } cases[] = {{from, 0}, {from, -3}, {nullptr, 5}};
  for (const auto& c : cases) {
    int completed = 0;
    hub->StartCoroutine(hub->SpawnCoinsDelay(from, c.to, c.coins, nullptr, [&] { ++completed; }));
    // There is no tick between the start and this check, so the callback must run within the
    // coroutine's first step.
    EXPECT_EQ(completed, 1);
  }
  EXPECT_EQ(CountObjects("TempAudio_"), 0);
  EXPECT_EQ(CountObjects("Coin"), 0);
}

// A coin whose screen point is not a number (here: the camera's own position, at the end of
// the path) is dropped, and counts as finished.
TEST_F(GameManagerTest, CoinsDroppedOnTheWayStillCompleteOnce) {
  BuildHub();
  Transform* from = Place("From", {0, 0, 0});
  Transform* to = Place("To", camera->transform()->position());
  int completed = 0;
  hub->StartCoroutine(hub->SpawnCoinsDelay(from, to, 7, nullptr, [&] { ++completed; }));
  Run(1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(CountObjects("Coin"), 0);
}

// The pop-in takes 0.2 s, then the flight max(0.3, distance / 200) s: a 30-unit path takes
// the minimum and a 100-unit one 0.5 s. World-space coins show where they are.
TEST_F(GameManagerTest, FlightTimeFollowsTheDistanceAboveTheMinimum) {
  BuildHub();
  Canvas* board = RectTransform::Create("Board")->gameObject()->AddComponent<Canvas>();
  board->renderMode = RenderMode::WorldSpace;
  const struct {
    float distance;
    float flight;
  } cases[] = {{30, 0.3f}, {100, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    EXPECT_FLOAT_EQ(GameManager::FlightSeconds(Vec3::zero, {c.distance, 0, 0}), c.flight);
    Transform* from = Place("From", Vec3::zero);
    Transform* to = Place("To", {c.distance, 0, 0});
    bool done = false;
    hub->StartCoroutine(hub->SpawnCoinsDelay(from, to, 1, board, [&] { done = true; }));
    // The first batch spawns inside StartCoroutine and the previous pass left the board empty, so
    // child 0 is this pass's coin.
    Transform* coin = board->transform()->GetChild(0);
    // Half-way through the flight: for 100 units that is 0.2 + 0.25 = 0.45 s, with x expected at
    // 50, give or take 10. One frame at even speed covers about 3.3 units, well inside that
    // margin.
    Run(0.2f + c.flight * 0.5f);
    EXPECT_NEAR(coin->position().x, c.distance * 0.5f, c.distance * 0.1f);
    EXPECT_FLOAT_EQ(coin->localScale().x, 1);
    ASSERT_TRUE(TickUntil([&] { return done; }, 2));
    EXPECT_EQ(board->transform()->childCount(), 0);
  }
}

TEST_F(GameManagerTest, FinishesOneFrameAfterTheCoinArrives) {
  BuildHub();
  Canvas* board = RectTransform::Create("Board")->gameObject()->AddComponent<Canvas>();
  board->renderMode = RenderMode::WorldSpace;
  Transform* from = Place("From", Vec3::zero);
  Transform* to = Place("To", {30, 0, 0});
  int frames = 0;
  bool done = false;
  hub->StartCoroutine(hub->SpawnCoinsDelay(from, to, 1, board, [&] { done = true; }));
  while (!done && frames < 200) {
    Tick();
    ++frames;
  }
  // 12 frames of pop-in, 18 of flight (0.3 s), and the finish on the frame after.
  EXPECT_NEAR(frames * kFrame, 0.2f + 0.3f + kFrame, 1.5f * kFrame);
}

TEST_F(GameManagerTest, AWidgetOnTheOverlayStandsForItsTopRightCorner) {
  BuildHub();
  RectTransform* text = RectTransform::Create("Cash", canvas->transform());
  text->SetSizeDelta({200, 100});
  Tick();
  // Corner 2 is the top right one. On a 200 x 100 widget it lies far from the centre, so a result
  // based on the centre would fail the half-pixel check.
  const Vector3 corner = text->GetWorldCorners()[2];
  const Vector3 point = hub->GetWorldPosition(text->transform());
  const Vector3 onScreen = camera->WorldToScreenPoint(point);
  EXPECT_NEAR(onScreen.x, corner.x, 0.5f);
  EXPECT_NEAR(onScreen.y, corner.y, 0.5f);
  EXPECT_NEAR(onScreen.z, GameManager::ScreenPlaneDistance, 1e-3f);

  Transform* world = Place("Keeper", {3, 1, 2});
  EXPECT_EQ(hub->GetWorldPosition(world), world->position());
  EXPECT_EQ(hub->GetWorldPosition(nullptr), Vec3::zero);
  EXPECT_TRUE(GameManager::IsNaN({0, std::numeric_limits<float>::quiet_NaN(), 0}));
  EXPECT_FALSE(GameManager::IsNaN(Vector3(std::numeric_limits<float>::infinity())));
}

TEST_F(GameManagerTest, MissingMainCameraIsReportedAndTheHubStillServes) {
  // BuildHub is left out, so the manager finds no main camera. Instance must still be set by the
  // time AddComponent returns.
  GameObject::Create("GameManager")->AddComponent<GameManager>();
  EXPECT_NE(GameManager::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("\u274C MainCamera not found. Tag your camera as MainCamera."));
}

}  // namespace
}  // namespace rr::checkpoint::test
