#pragma once
// The raid scene's screen: the camera's touch area, the in-run HUD laid out for a phone in
// landscape (joystick bottom left, action buttons bottom right, coins on top, rewarded coin
// buttons, settings), the settings panel that doubles as the pause screen, the loading panel,
// and the keyboard shortcuts of the desktop build.
#include "engine/math/vector.h"
#include "scenes/common/layout_json.h"

namespace rr {

class CameraOrbitController;
class SettingsUIManager;
class UiManager;
class VantorraGameManager;

struct RaidHud {
  UiManager* ui = nullptr;
  SettingsUIManager* settings = nullptr;
  CameraOrbitController* orbit = nullptr;
  Vector2 coinCounter{0.0f};  // the coin counter's centre, canvas units from the HUD's centre
};

// Builds the HUD under a new "HUD" canvas and wires its buttons to manager.
RaidHud BuildRaidHud(const layout::Json& layout, VantorraGameManager& manager);

}  // namespace rr
