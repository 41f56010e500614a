#include "scenes/raid/raid_sky.h"

#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"

namespace rr {

using layout::Json;

SkyboxPreset SkyPreset(const Json& j) {
  SkyboxPreset preset;
  preset.theme = layout::String(j, "theme", "");
  preset.weather = layout::String(j, "weather", "");
  SkyboxMaterial& m = preset.skybox;
  m.name = preset.theme + preset.weather + "Sky";
  m.topColor = layout::Colour(j, "top", m.topColor);
  m.horizonColor = layout::Colour(j, "horizon", m.horizonColor);
  m.bottomColor = layout::Colour(j, "bottom", m.bottomColor);
  m.sunColor = layout::Colour(j, "sun", m.sunColor);
  m.sunSize = layout::Number(j, "sunSize", m.sunSize);
  m.sunDirection = layout::Vec3(j, "sunDirection", m.sunDirection);
  m.exposure = layout::Number(j, "exposure", m.exposure);
  m.fog = true;
  m.fogColor = layout::Colour(j, "fog", m.horizonColor);
  m.fogDensity = layout::Number(j, "fogDensity", m.fogDensity);
  m.clouds = layout::Number(j, "clouds", m.clouds);
  m.snow = layout::Number(j, "snow", m.snow);
  // Its light: an unnamed colour keeps the default (alpha 0: derived, or the sun's own).
  const layout::Json& light = layout::Member(j, "light");
  m.sunLight = layout::Colour(light, "sun", m.sunLight);
  m.sunIntensity = layout::Number(light, "sunIntensity", m.sunIntensity);
  m.shadowStrength = layout::Number(light, "shadowStrength", m.shadowStrength);
  m.ambientSky = layout::Colour(light, "ambientSky", m.ambientSky);
  m.ambientEquator = layout::Colour(light, "ambientEquator", m.ambientEquator);
  m.ambientGround = layout::Colour(light, "ambientGround", m.ambientGround);
  m.fillLight = layout::Colour(light, "fill", m.fillLight);
  return preset;
}

void BuildSun() {
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetRotation(Euler(50, -30, 0));
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 1.1f;
  light->shadows = LightShadows::Soft;
  RenderSettings::Current().sun = light;
}

}  // namespace rr
