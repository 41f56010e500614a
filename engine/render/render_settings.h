#pragma once
// The scene's look: the skybox and the light derived from it. One per world, reset to the
// defaults when a scene is unloaded so each scene starts from its own settings. The ambient and
// fill light, and the sun's colour and shadows, change only when the environment is refreshed
// (DynamicGI).
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/world_system.h"
#include "engine/render/light.h"
#include "engine/render/skybox_material.h"

namespace rr {

class Inspector;

class RenderSettings final : public WorldSystem {
 public:
  explicit RenderSettings(World&);
  // The current world's settings (made on first use).
  static RenderSettings& Current();

  SkyboxMaterial skybox;
  Ref<Light> sun;            // the light the sky's sun follows; empty: the first directional light
  float ambientIntensity = 1;
  float reflectionIntensity = 1;

  // Ambient light from the last refresh: sky, equator and ground colours.
  Color ambientSkyColor() const { return ambientSky_; }
  Color ambientEquatorColor() const { return ambientEquator_; }
  Color ambientGroundColor() const { return ambientGround_; }
  // The fill light, colour times intensity; black for none.
  Color fillLightColor() const { return fill_; }
  // Recomputes the ambient and fill light from the skybox, and gives the sun its colour and
  // shadow strength where the skybox names them; counts refreshes.
  void UpdateEnvironment();
  std::uint64_t environmentUpdateCount() const { return environmentUpdates_; }

  void OnSceneUnloaded() override;
  void Describe(Inspector& in) const;

 private:
  Color ambientSky_, ambientEquator_, ambientGround_, fill_;
  std::uint64_t environmentUpdates_ = 0;
};

}  // namespace rr
