/*
 * Turns a sky entry of the layout into a preset, and creates the scene's one directional light
 * with soft shadows.
 */
#include "scenes/raid/raid_sky.h"

#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "scenes/common/sky_json.h"

namespace rr {

using layout::Json;

SkyboxPreset SkyPreset(const Json& j) {
  SkyboxPreset preset;
  preset.theme = layout::String(j, "theme", "");
  preset.weather = layout::String(j, "weather", "");
  SkyboxMaterial& m = preset.skybox;
  // Theme and weather are joined: "Desert" and "Rain" would give "DesertRainSky".
  m.name = preset.theme + preset.weather + "Sky";
  layout::ReadSky(j, m);
  return preset;
}

void BuildSun() {
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(Euler(50, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 1.1f;
  light->shadows = LightShadows::Soft;
  // Registers the light as the scene's sun in the render settings.
  RenderSettings::Current().sun = light;
}

}  // namespace rr
