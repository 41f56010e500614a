#pragma once
// "MainMenu" (build index 1) until the real menu is built: a title and a button back into the
// raid, so the raid's home button has somewhere to go and a way back.
#include "scenes/common/scene_names.h"

namespace rr {

void BuildMainMenuPlaceholderScene();

}  // namespace rr
