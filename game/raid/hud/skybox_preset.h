#pragma once
// The sky for one theme and weather pair, as the raid scene lists them.
#include <string>

#include "engine/render/skybox_material.h"

namespace rr {

struct SkyboxPreset {
  std::string theme;
  std::string weather;
  SkyboxMaterial skybox;
};

}  // namespace rr
