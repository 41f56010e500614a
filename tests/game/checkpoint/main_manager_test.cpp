/*
 * Builds a menu with bare panels, calls its button handlers directly, then ticks the world and
 * looks at which panels show and whether a scene was built. Saved preferences and the scene
 * registry are shared beyond one World, so the fixture clears them. Coins are saved before the
 * first tick, because the cash label is checked right after it.
 */
#include "game/checkpoint/main_manager.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/text.h"
#include "game/foundation/pref_manager.h"

namespace rr::checkpoint {
namespace {

class MainManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    PrefManager::SetCoins(1234);
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("MainManager");
    menu = g->AddComponent<MainManager>();
    menu->TotalCashTxt = GameObject::Create("TotalCashTxt")->AddComponent<Text>();
    menu->MainPanel = GameObject::Create("MainPanel");
    for (auto* panel : {&menu->ModePanel, &menu->ExitPanel, &menu->LoadingPanel}) {
      *panel = GameObject::Create("Panel");
      (*panel)->SetActive(false);
    }
  }
  // A registered builder captures a test's local counter by reference, so it must not stay in the
  // registry after the test.
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    SceneManager::ClearRegistry();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) world.Tick(0.05f);
  }
  World world;
  LogCapture log;
  MainManager* menu = nullptr;
};

TEST_F(MainManagerTest, PanelsToggleAgainstTheMainPanel) {
  world.Tick(0.05f);
  EXPECT_EQ(menu->TotalCashTxt->text, "1234");

  menu->ManageExit(false);
  EXPECT_TRUE(menu->ExitPanel->activeSelf());
  EXPECT_FALSE(menu->MainPanel->activeSelf());
  // The same argument now closes the panel: the call flips the current state, and false does not
  // mean hidden.
  menu->ManageExit(false);
  EXPECT_FALSE(menu->ExitPanel->activeSelf());
  EXPECT_TRUE(menu->MainPanel->activeSelf());
  menu->OnMainMenu();
  EXPECT_TRUE(menu->MainPanel->activeSelf());

  menu->OnPlayButton();
  EXPECT_TRUE(menu->ModePanel->activeSelf());
  EXPECT_TRUE(menu->LoadingPanel->activeSelf());
  Run(5.1f);
  EXPECT_FALSE(menu->LoadingPanel->activeSelf());
}

TEST_F(MainManagerTest, ModeSelectLoadsTheSceneByIndexAfterEightSeconds) {
  int built = 0;
  SceneManager::Register(3, "Three", [&] { ++built; });
  world.Tick(0.05f);
  menu->OnModeSelect(3);
  EXPECT_FALSE(menu->ModePanel->activeSelf());
  EXPECT_TRUE(menu->LoadingPanel->activeSelf());
  // 7.9 s is just short of the eight-second wait and the total of 8.1 s is past it, which leaves
  // room for rounding in the 0.05 s steps.
  Run(7.9f);
  EXPECT_EQ(built, 0);
  Run(0.2f);
  EXPECT_EQ(built, 1);
}

TEST_F(MainManagerTest, ABlankPrivacyAddressOpensNothing) {
  for (const char* address : {"", "   ", "\t"}) menu->OnPrivacyPolicyClicked(address);
  EXPECT_EQ(log.CountContaining("Privacy URL is not set."), 3u);
}

}  // namespace
}  // namespace rr::checkpoint
