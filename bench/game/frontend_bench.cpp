// The front end's work, in process, against the player's 10 s splash:
//   BM_SplashSceneBuild     building the splash and its first frame
//   BM_MainMenuSceneBuild   building the menu (the splash's background load) and its first frame
//   BM_MenuPanelSwitch      a panel switch's own work: leaving one panel and showing the next
//                           with the refreshes they run (locks, character panel, daily reward)
// Each should stay well under 50 ms so nothing of ours adds to the waits a player sees.
#include <benchmark/benchmark.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "game/frontend/main_menu_manager.h"
#include "scenes/common/scene_names.h"
#include "scenes/scene_registry.h"

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BuildBench(benchmark::State& state, int scene) {
  Debug::SetStderrEnabled(false);
  Screen::SetSize(1480, 720);
  for (auto _ : state) {
    World world;
    RegisterScenes();
    world.scenes().Activate(scene);
    world.Tick(kFrame);
  }
}

void BM_SplashSceneBuild(benchmark::State& state) { BuildBench(state, kSplashSceneIndex); }
BENCHMARK(BM_SplashSceneBuild)->Unit(benchmark::kMillisecond);

void BM_MainMenuSceneBuild(benchmark::State& state) { BuildBench(state, kMainMenuSceneIndex); }
BENCHMARK(BM_MainMenuSceneBuild)->Unit(benchmark::kMillisecond);

void BM_MenuPanelSwitch(benchmark::State& state) {
  Debug::SetStderrEnabled(false);
  Screen::SetSize(1480, 720);
  World world;
  RegisterScenes();
  world.scenes().Activate(kMainMenuSceneIndex);
  world.Tick(kFrame);
  MainMenuManager* menu = MainMenuManager::Instance.get();
  const Ref<GameObject>* panels[] = {&menu->ModeSelectionPanel, &menu->ThemePanel, &menu->WeatherPanel,
                                     &menu->PlayerPanel, &menu->DailyRewardPanel, &menu->SpinPanel,
                                     &menu->MainMenuPanel};
  int i = 0;
  for (auto _ : state) {
    GameObject* from = panels[i % 7]->get();
    GameObject* to = panels[(i + 1) % 7]->get();
    from->SetActive(false);
    to->SetActive(true);
    world.Tick(kFrame);
    ++i;
  }
}
BENCHMARK(BM_MenuPanelSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rr
