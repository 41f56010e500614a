#pragma once
// The sky drawn behind the scene: a vertical gradient, a sun (or moon) disc, clouds, falling
// snow and the fog that blends distant geometry into the horizon colour; and the light it gives
// the scene, which RenderSettings::UpdateEnvironment takes over. A value; presets keep their
// own copies.
#include <string>

#include "engine/math/color.h"

namespace rr {

enum class FogMode { Linear, Exponential };

struct SkyboxMaterial {
  std::string name = "Default-Skybox";
  Color topColor = Color::FromHex(0x3C6FB4);
  Color horizonColor = Color::FromHex(0xB8D3EC);
  Color bottomColor = Color::FromHex(0x4A4A4A);
  Vector3 sunDirection{-0.3f, -0.8f, 0.5f};  // direction the sunlight travels
  Color sunColor = Color::FromHex(0xFFF4D6);
  float sunSize = 0.04f;     // angular radius, radians
  float exposure = 1;
  bool fog = false;
  FogMode fogMode = FogMode::Exponential;
  Color fogColor = Color::FromHex(0xB8D3EC);
  float fogDensity = 0.01f;  // exponential fog
  float fogStart = 20;       // linear fog, world units from the camera
  float fogEnd = 300;
  float clouds = 0;          // 0 a clear sky .. 1 overcast
  float snow = 0;            // 0 none .. 1 a heavy fall, drawn around the camera

  // The light: the sun's colour and intensity (alpha 0: the sun keeps its own), how dark its
  // shadows are (0..1), the ambient light from above, the horizon and below (alpha 0: taken
  // from the gradient) and a fill light, colour times intensity, from the side away from the
  // sun, so faces turned from it still read.
  Color sunLight = Color(1, 1, 1, 0);
  float sunIntensity = 1;
  float shadowStrength = 0.7f;
  Color ambientSky = Color(0, 0, 0, 0), ambientEquator = Color(0, 0, 0, 0), ambientGround = Color(0, 0, 0, 0);
  Color fillLight = Color(0, 0, 0, 1);

  bool operator==(const SkyboxMaterial&) const = default;
};

}  // namespace rr
