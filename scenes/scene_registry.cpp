/*
 * Holds the one table of scenes that registration, lookup by name or number and the choice of the
 * starting scene all read, sorted by build index.
 */
#include "scenes/scene_registry.h"

#include <algorithm>
#include <charconv>

#include "scenes/checkpoint/checkpoint_scene.h"
#include "scenes/common/scene_names.h"
#include "scenes/frontend/main_menu_scene.h"
#include "scenes/frontend/splash_scene.h"
#include "scenes/raid/collect_rots_scene.h"
#include "scenes/test/test_scenes.h"

namespace rr {

const std::vector<SceneEntry>& SceneList() {
  // Built and sorted on the first call and then kept, so the returned reference stays valid.
  static const std::vector<SceneEntry> scenes = [] {
    std::vector<SceneEntry> s;
    s.push_back({kSplashSceneIndex, kSplashSceneName, BuildSplashScene});
    s.push_back({kMainMenuSceneIndex, kMainMenuSceneName, BuildMainMenuScene});
    s.push_back({kCollectRotsSceneIndex, kCollectRotsSceneName, BuildCollectRotsScene});
    s.push_back({kCheckpointSceneIndex, kCheckpointSceneName, BuildCheckpointScene});
    // Both test entries share one builder and differ only in how many walkers they ask for.
    s.push_back({kTestSceneIndex, kTestSceneName, [] { BuildTestScene(1); }});
    s.push_back({kCrowdSceneIndex, kCrowdSceneName, [] { BuildTestScene(kCrowdSize); }});
    // DefaultSceneIndex relies on this order to find the lowest index first.
    std::sort(s.begin(), s.end(), [](const SceneEntry& a, const SceneEntry& b) { return a.buildIndex < b.buildIndex; });
    return s;
  }();
  return scenes;
}

void RegisterScenes() {
  for (const SceneEntry& e : SceneList()) SceneManager::Register(e.buildIndex, e.name, e.build);
}

// The key counts as a number only if all of it parses: "2" is looked up as an index, "2x" as a
// name. A scene named purely in digits could not be found by name.
int FindScene(std::string_view key) {
  int index = -1;
  auto r = std::from_chars(key.data(), key.data() + key.size(), index);
  const bool numeric = r.ec == std::errc() && r.ptr == key.data() + key.size();
  for (const SceneEntry& e : SceneList())
    if (numeric ? e.buildIndex == index : e.name == key) return e.buildIndex;
  return -1;
}

int DefaultSceneIndex() {
  const auto& list = SceneList();
  for (const SceneEntry& e : list)
    if (e.buildIndex < kTestSceneIndex) return e.buildIndex;
  return kTestSceneIndex;
}

}  // namespace rr
