#pragma once
// A sky as data/*.json writes it ("top", "horizon", "bottom", the sun, fog, clouds, snow and its
// "light"), read over a skybox material: a field the file leaves out keeps the material's value.
#include "engine/render/skybox_material.h"
#include "scenes/common/layout_json.h"

namespace rr::layout {

void ReadSky(const Json& sky, SkyboxMaterial& m);

}  // namespace rr::layout
