#pragma once
// "Splash" (build index 0): the ad service and sound service are made here, then a title, the
// loading bar and, on a first launch, the privacy panel, while the menu loads behind.
#include "scenes/common/scene_names.h"

namespace rr {

void BuildSplashScene();

}  // namespace rr
