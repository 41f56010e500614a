#include "engine/render/render_settings.h"

#include "engine/core/inspector.h"
#include "engine/core/world.h"

namespace rr {

RenderSettings::RenderSettings(World&) { UpdateEnvironment(); environmentUpdates_ = 0; }

RenderSettings& RenderSettings::Current() { return World::Current().System<RenderSettings>(); }

void RenderSettings::UpdateEnvironment() {
  auto scaled = [this](const Color& c) {
    float k = skybox.exposure;
    return Color(c.r * k, c.g * k, c.b * k, 1);
  };
  ambientSky_ = scaled(skybox.topColor);
  ambientEquator_ = scaled(skybox.horizonColor);
  ambientGround_ = scaled(skybox.bottomColor);
  ++environmentUpdates_;
}

void RenderSettings::OnSceneUnloaded() {
  std::uint64_t updates = environmentUpdates_;
  skybox = SkyboxMaterial{};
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
  in.Field("ambientIntensity", ambientIntensity);
  in.Field("sun", sun);
  in.Field("environmentUpdateCount", environmentUpdates_);
}

}  // namespace rr
