/*
 * Presses the HUD's buttons and calls its handlers on a built hub, then reads the effects on
 * panels, time scale, log and current worker. The three decision buttons act as a group: pressing
 * shower or police turns them all off, and so does enabling the HUD. Going home restores the time
 * scale and removes the worker component, and the target scene is built about eight seconds later.
 */
#include "game/checkpoint/main_ui_manager.h"

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class MainUIManagerTest : public CheckpointTest {
 protected:
  void TearDown() override {
    SceneManager::ClearRegistry();
    CheckpointTest::TearDown();
  }
  std::vector<Button*> Decisions() const {
    return {hud->letPassButton.get(), hud->ShowerButton.get(), hud->policeButton.get()};
  }
};

TEST_F(MainUIManagerTest, EnablingTheHudAgainLeavesOneReactionPerButton) {
  BuildHub();
  // BuildHub enabled the HUD once, so listeners that piled up would number four after these three
  // rounds. The buttons are turned on in between so that the later check shows enabling turned
  // them off.
  for (int i = 0; i < 3; ++i) {
    hud->SetEnabled(false);
    for (Button* b : Decisions()) b->interactable = true;
    hud->SetEnabled(true);
  }
  for (Button* b : Decisions()) {
    EXPECT_EQ(b->onClick.GetRuntimeListenerCount(), 1) << b->gameObject()->name;
    EXPECT_FALSE(b->interactable);
  }
}

TEST_F(MainUIManagerTest, ShowerAndPoliceDisableAllThreeAndLogTheirLines) {
  BuildHub();
  WorkerInventory* worker = MakeWorker(ItemType::None);
  const struct {
    Ref<Button> MainUIManager::*button;
    const char* line;
  } cases[] = {{&MainUIManager::ShowerButton, "Worker flagged for inspection."},
               {&MainUIManager::policeButton, "Police called!"}};
  for (const auto& c : cases) {
    // The buttons are off from enabling the HUD or from the previous press, so they are turned on
    // before this one.
    for (Button* b : Decisions()) b->interactable = true;
    (hud->*c.button)->Press();
    for (Button* b : Decisions()) EXPECT_FALSE(b->interactable);
    EXPECT_TRUE(log.Contains(c.line));
  }
  EXPECT_EQ(worker->CurrentTargetPos.get(), showerPoint);  // the shower sent it off
}

TEST_F(MainUIManagerTest, PauseShowsOnePanelAndStopsTime) {
  BuildHub();
  hud->OnTapTogglePause(true);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(hud->PausePanel->activeSelf());
  EXPECT_FALSE(hud->GamePlayPanel->activeSelf());
  hud->OnTapTogglePause(false);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(hud->PausePanel->activeSelf());
  EXPECT_TRUE(hud->GamePlayPanel->activeSelf());
}

TEST_F(MainUIManagerTest, HomeStopsTheWorkerAndLoadsTheSceneAfterTheLoadingPanel) {
  int built = 0;
  SceneManager::Register(1, "Menu", [&] { ++built; });
  BuildHub();
  WorkerInventory* worker = MakeWorker(ItemType::Legit);
  // A Ref can still be tested after the tick, when the worker component is gone and the raw worker
  // pointer must not be used.
  Ref<GameObject> workerObject = worker->gameObject();
  hud->OnTapTogglePause(true);
  hud->OnTapHome(1);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(hud->LoadingPanel->activeSelf());
  EXPECT_FALSE(hud->GamePlayPanel->activeSelf());
  Tick();
  EXPECT_TRUE(workerObject);
  EXPECT_EQ(workerObject->GetComponent<WorkerInventory>(), nullptr);
  EXPECT_EQ(hub->CurrentWorker.get(), nullptr);
  Run(7.9f);
  EXPECT_EQ(built, 0);
  Run(0.2f);
  EXPECT_EQ(built, 1);
}

}  // namespace
}  // namespace rr::checkpoint::test
