#pragma once
// The game's build list by index and name, so a scene can load another without including its
// builder (the menu stores and loads the mode's scene name).
namespace rr {

inline constexpr int kSplashSceneIndex = 0;
inline constexpr const char* kSplashSceneName = "Splash";
inline constexpr int kMainMenuSceneIndex = 1;
inline constexpr const char* kMainMenuSceneName = "MainMenu";
inline constexpr int kCollectRotsSceneIndex = 2;
inline constexpr const char* kCollectRotsSceneName = "CollectRots";
inline constexpr int kCheckpointSceneIndex = 3;
inline constexpr const char* kCheckpointSceneName = "Checkpoint";

}  // namespace rr
