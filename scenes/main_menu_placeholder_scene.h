#pragma once
// "MainMenu" (build index 1) until the real menu is built: a title and a button back into the
// raid, so the raid's home button has somewhere to go and a way back.
namespace rr {

inline constexpr int kMainMenuSceneIndex = 1;
inline constexpr const char* kMainMenuSceneName = "MainMenu";

void BuildMainMenuPlaceholderScene();

}  // namespace rr
