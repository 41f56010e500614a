#pragma once
// The raid scene "CollectRots" (build index 2): a small walled map at human scale with ramps, a
// lookout and the player's base, two characters (the second waits where its unlock pad will
// stand), the orbit camera on a full-screen touch area, the HUD and the settings panel, the
// sound service and the ad service. Numbers come from data/raid_layout.json.
namespace rr {

inline constexpr int kCollectRotsSceneIndex = 2;
inline constexpr const char* kCollectRotsSceneName = "CollectRots";

void BuildCollectRotsScene();

}  // namespace rr
