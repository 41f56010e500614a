#pragma once
// The sky drawn behind the scene: a vertical gradient, a sun disc and the fog that blends
// distant geometry into the horizon colour. A value; presets keep their own copies.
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

  bool operator==(const SkyboxMaterial&) const = default;
};

}  // namespace rr
