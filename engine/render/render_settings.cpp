/*
 * Derives a world's ambient and fill colours from its skybox and passes the skybox's light
 * settings to the sun. The results are cached, so editing the skybox has no effect on them until
 * UpdateEnvironment runs. Construction and scene unload run it too, but keep that out of the
 * refresh count.
 */
#include "engine/render/render_settings.h"

#include "engine/core/inspector.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace rr {

RenderSettings::RenderSettings(World&) { UpdateEnvironment(); environmentUpdates_ = 0; }

RenderSettings& RenderSettings::Current() { return World::Current().System<RenderSettings>(); }

void RenderSettings::UpdateEnvironment() {
  auto scaled = [this](const Color& c) {
    float k = skybox.exposure;
    return Color(c.r * k, c.g * k, c.b * k, 1);
  };
  // Alpha above zero marks a colour as given, and exposure does not scale it; otherwise the
  // matching sky colour times exposure stands in.
  auto named = [](const Color& c, const Color& otherwise) { return c.a > 0 ? c.WithAlpha(1) : otherwise; };
  ambientSky_ = named(skybox.ambientSky, scaled(skybox.topColor));
  ambientEquator_ = named(skybox.ambientEquator, scaled(skybox.horizonColor));
  ambientGround_ = named(skybox.ambientGround, scaled(skybox.bottomColor));
  fill_ = skybox.fillLight.WithAlpha(1);
  if (Light* light = sun.get()) {
    if (skybox.sunLight.a > 0) {
      light->color = skybox.sunLight.WithAlpha(1);
      light->intensity = skybox.sunIntensity;
    }
    light->shadowStrength = Mathf::Clamp01(skybox.shadowStrength);
  }
  ++environmentUpdates_;
}

void RenderSettings::OnSceneUnloaded() {
  std::uint64_t updates = environmentUpdates_;
  skybox = SkyboxMaterial{};
  // Cleared before the refresh below, which would otherwise write the default skybox's shadow
  // strength to the old scene's light.
  sun.reset();
  ambientIntensity = 1;
  reflectionIntensity = 1;
  UpdateEnvironment();
  environmentUpdates_ = updates;
}

void RenderSettings::Describe(Inspector& in) const {
  in.Field("skybox", skybox.name);
  in.Field("fog", skybox.fog);
  in.Field("fogColor", skybox.fogColor);
  in.Field("ambientSkyColor", ambientSky_);
  in.Field("fillLightColor", fill_);
  in.Field("clouds", skybox.clouds);
  in.Field("snow", skybox.snow);
  in.Field("ambientIntensity", ambientIntensity);
  in.Field("sun", sun);
  in.Field("environmentUpdateCount", environmentUpdates_);
}

}  // namespace rr
