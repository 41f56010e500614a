/*
 * Gives the raid HUD tests a shared base class that clears stored preferences, builds a small
 * scene and steps it by fixed frames. Build creates the HUD panels, camera, two characters and
 * game manager in one build scope, links them, then ticks once. Tests read the scene through the
 * raw pointers it fills, and move time on with Run. A test that needs its own setup before the run
 * begins passes false and enables the manager itself.
 */
#pragma once
// A raid HUD and game manager without the map: panels, the coin label, the buttons the managers
// touch, two characters in Players and the orbit camera, built the way the scene wires them.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/handheld.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/raid/camera/camera_orbit_controller.h"
#include "game/raid/camera/nav_mesh_path_visualizer.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/player/player_character_controller.h"
#include "tests/game/raid/raid_test_support.h"

namespace rr::test {

class HudTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  World world;
  LogCapture log;
  UiManager* ui = nullptr;
  VantorraGameManager* manager = nullptr;
  CameraOrbitController* orbit = nullptr;
  Text* coinText = nullptr;
  GameObject* first = nullptr;
  GameObject* second = nullptr;

  // Preferences and NotifyReward are static, so a value left by one test would reach the next. A
  // leftover callback would also pass a check that a video was asked for.
  void SetUp() override {
    PlayerPrefs::DeleteAll();
    Handheld::Reset();
    AdmobAdsManager::NotifyReward = nullptr;
  }
  void TearDown() override {
    PlayerPrefs::DeleteAll();
    AdmobAdsManager::NotifyReward = nullptr;
  }

  static Button* MakeButton(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Button>();
  }
  static GameObject* Character(const char* name) {
    GameObject* body = GameObject::Create(name);
    auto* player = body->AddComponent<PlayerCharacterController>();
    player->animator = body->AddComponent<Animator>();
    body->AddComponent<NavMeshPathVisualizer>();
    return body;
  }

  // Builds the HUD and managers; the first frame runs the raid's start.
  void Build(bool start = true) {
    {
      World::BuildScope scope(world);
      GameObject* hud = GameObject::Create("HUD");
      ui = hud->AddComponent<UiManager>();
      ui->GamePlayPanel = GameObject::Create("GamePlayPanel", hud->transform());
      ui->PausePanel = GameObject::Create("PausePanel", hud->transform());
      ui->LoadingPanel = GameObject::Create("LoadingPanel", hud->transform());
      ui->PausePanel->SetActive(false);
      ui->LoadingPanel->SetActive(false);
      ui->GamePlayPanel->SetActive(false);
      coinText = GameObject::Create("CoinTxt", ui->GamePlayPanel->transform())->AddComponent<Text>();
      ui->CoinTxt = coinText;
      ui->UnlockPlayerOnRewardBtn = MakeButton("UnlockPlayerOnRewardBtn", ui->GamePlayPanel->transform());

      orbit = GameObject::Create("OrbitCamera")->AddComponent<CameraOrbitController>();
      orbit->SetEnabled(false);
      first = Character("Player");
      second = Character("PlayerTwo");
      // Only the first character starts enabled, so a test that finds the second one enabled knows
      // the manager did it.
      second->GetComponent<PlayerCharacterController>()->SetEnabled(false);

      manager = GameObject::Create("VantorraGameManager")->AddComponent<VantorraGameManager>();
      manager->OrbitCamera = orbit;
      manager->Players = {first, second};
      manager->Env = GameObject::Create("Env");
      manager->Env->SetActive(false);
      // Disabling the manager before the first tick holds the run back, so a test can still set
      // preferences, presets or start positions and then enable it.
      if (!start) manager->SetEnabled(false);
    }
    world.Tick(kFrame);
  }

  // Rounds to the nearest whole frame, so 0.25 s runs 15 frames and 44.9 s runs 2694. Rounding
  // also keeps a quotient just under a whole number from losing a frame.
  void Run(float seconds) {
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) world.Tick(kFrame);
  }
  PlayerCharacterController* Current() const { return manager->CurrentPlayerSteal.get(); }
};

}  // namespace rr::test
