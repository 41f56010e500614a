#pragma once
// "MainMenu" (build index 1): the home panel (play, daily reward, wheel, settings, free coins,
// exit) with the coin counter, the chain of mode, theme and weather panels with their locks,
// the character panel with each character as its rig on a turntable, the settings, daily
// reward, wheel and exit panels, and the loading overlay. Numbers come from data/main_menu.json.
#include "scenes/common/scene_names.h"

namespace rr {

void BuildMainMenuScene();

}  // namespace rr
