#pragma once
// The game's build list: every scene by build index and name. RegisterScenes puts them into
// SceneManager; the app looks the first scene up here.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_manager.h"

namespace rr {

struct SceneEntry {
  int buildIndex;
  std::string name;
  SceneBuilder build;
};

// The game's scenes (0 "Splash", 1 "MainMenu", 2 "CollectRots", 3 the checkpoint) and the
// runtime's own test scenes, in build order.
const std::vector<SceneEntry>& SceneList();
void RegisterScenes();
// A build index from a name or an index written as digits; -1 when nothing matches.
int FindScene(std::string_view nameOrIndex);
// The scene a plain start opens: the lowest game scene there is, else the test scene.
int DefaultSceneIndex();

}  // namespace rr
