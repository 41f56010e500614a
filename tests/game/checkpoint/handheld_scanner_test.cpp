/*
 * Taps the middle of the screen and checks whether the worker standing there is searched. The
 * camera looks along +z, so a worker's distance follows from its z alone, and each tap passes
 * through the input system over two frames. A worker within reach gets a result on the label and
 * in the log, and its flag is set if the hidden item is stolen. Too great a distance, a widget in
 * front or an inactive camera prevents the scan.
 */
#include "game/checkpoint/handheld_scanner.h"

#include <gtest/gtest.h>

#include "engine/platform/input_system.h"
#include "engine/ui/image.h"
#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class HandheldScannerTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
    camera->transform()->SetPositionAndRotation({0, 1, -4}, Quat::identity);
    GameObject* g = GameObject::Create("HandheldScanner");
    hand = g->AddComponent<HandheldScanner>();
    hand->scannerUI = Hidden("ScannerUI", canvas->transform());
    resultLabel = Label("ScannerResult", hand->scannerUI->transform());
    canvas->receivesPointerHits = false;  // the fixture's labels sit mid-screen
    Tick();
  }
  // A tap straight ahead: the worker stands on the camera's axis.
  void TapCentre() {
    InputSystem& input = world.System<InputSystem>();
    const Vector2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    input.TouchDown(0, centre);
    Tick();
    input.TouchUp(0, centre);
    Tick();
  }
  // The camera is at z = -4, so the distance is z + 4. The name is fixed because the expected log
  // lines contain it.
  WorkerInventory* WorkerAt(float z, ItemType hidden) {
    WorkerInventory* w = MakeWorker(ItemType::Legit, hidden, false, {0, 0, z});
    w->gameObject()->name = "Ben";
    return w;
  }
  HandheldScanner* hand = nullptr;
  Text* resultLabel = nullptr;
};

TEST_F(HandheldScannerTest, ATapOnAWorkerWithinReachSearchesItForLoot) {
  struct Case {
    ItemType hidden;
    const char* shown;
    const char* line;
    bool detected;
  } cases[] = {
      {ItemType::Stolen, "Hidden Item Detected!", "Hidden stolen item detected on worker: Ben", true},
      {ItemType::Legit, "No Hidden Items Found", "No hidden stolen items found on worker: Ben", false},
      {ItemType::None, "No Hidden Items Found", "No hidden stolen items found on worker: Ben", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The Legit and None cases expect the same text, so log and panel are reset to keep an earlier
    // pass from satisfying the checks.
    log.Clear();
    hand->scannerUI->SetActive(false);
    WorkerInventory* w = WorkerAt(0, c.hidden);  // 4 m in front of the camera
    TapCentre();
    EXPECT_TRUE(hand->scannerUI->activeSelf());
    EXPECT_EQ(resultLabel->text, c.shown);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(w->hasHiddenItemDetected, c.detected);
    // The old worker must be gone before the next one is placed on the same spot, or the tap could
    // hit the wrong one.
    world.Destroy(w->gameObject());
    Tick();
  }
}

TEST_F(HandheldScannerTest, ATapBeyondReachOrOnAWidgetScansNothing) {
  WorkerInventory* far = WorkerAt(2, ItemType::Stolen);  // 6 m away
  TapCentre();
  EXPECT_FALSE(hand->scannerUI->activeSelf());
  EXPECT_FALSE(far->hasHiddenItemDetected);

  far->transform()->SetPosition({0, 0, 0});
  // The worker is now 4 m away, within reach, so only the widget can stop the scan. It needs a
  // canvas of its own because SetUp turned off pointer hits on the fixture's.
  Canvas* overlay = RectTransform::Create("Overlay")->gameObject()->AddComponent<Canvas>();
  RectTransform* button = RectTransform::Create("Widget", overlay->transform());
  button->SetSizeDelta({4000, 4000});
  button->gameObject()->AddComponent<Image>();
  TapCentre();
  EXPECT_FALSE(far->hasHiddenItemDetected);
}

TEST_F(HandheldScannerTest, NoCameraNoScan) {
  WorkerInventory* w = WorkerAt(0, ItemType::Stolen);
  camera->gameObject()->SetActive(false);
  TapCentre();
  EXPECT_FALSE(w->hasHiddenItemDetected);
}

}  // namespace
}  // namespace rr::checkpoint::test
