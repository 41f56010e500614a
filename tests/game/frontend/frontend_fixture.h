#pragma once
// A world for the front end's components: an empty store, no reward callbacks, and on request
// the ad service over the simulated network with a video loaded and ready.
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/handheld.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/wall_clock.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/game_sfx_manager.h"
#include "sdk/simulated_ad_network.h"
#include "tests/support/temp_directory.h"

namespace rr::test {

class FrontendTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  TempDirectory temp{"rr-frontend"};
  std::filesystem::path dir = temp.path();
  World world;
  LogCapture log;
  SimulatedAdNetwork& net = world.System<SimulatedAdNetwork>();

  // Each test gets an empty store file of its own.
  void SetUp() override {
    PlayerPrefs::Open(dir);
    Reset();
  }
  void TearDown() override {
    Reset();
    PlayerPrefs::Close();
    SceneManager::ClearRegistry();
    SceneManager::SetSimulatedLoadSeconds(0.25f);
  }
  static void Reset() {
    PlayerPrefs::DeleteAll();
    Application::Reset();
    Handheld::Reset();
    WallClock::UseSystemClock();
    AdmobAdsManager::NotifyReward = nullptr;
    AdmobAdsManager::NotifyRewardedAdClosed = nullptr;
  }

  // What is on disk now, as a later run of the game would read it.
  std::int32_t OnDisk(const char* key, std::int32_t fallback = -1) const {
    return PreferenceStore(dir / PlayerPrefs::FileName).GetInt(key, fallback);
  }
  std::string OnDiskString(const char* key) const {
    return PreferenceStore(dir / PlayerPrefs::FileName).GetString(key, "<none>");
  }

  void Run(float seconds, float dt = kFrame) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) world.Tick(dt);
  }
  // The ad service, started and with its first rewarded video loaded.
  AdmobAdsManager* Ads() {
    AdmobAdsManager* ads = nullptr;
    {
      World::BuildScope scope(world);
      ads = GameObject::Create("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
      ads->LovinInter = "inter-unit";
      ads->LovinReward = "reward-unit";
    }
    Run(10, 0.1f);
    EXPECT_TRUE(net.IsReady(AdFormat::Rewarded, "reward-unit"));
    return ads;
  }
  // Plays the rewarded video on screen to the end (or closes or fails it) and lets it go.
  void Answer(PresenterAnswer answer) {
    net.scriptedPresenter().Answer(answer);
    Run(10, 0.1f);
  }

  static Button* MakeButton(const char* name, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    GameObject::Create("Label", g->transform())->AddComponent<Text>();
    return g->AddComponent<Button>();
  }
  static Text* MakeText(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Text>();
  }
};

}  // namespace rr::test
