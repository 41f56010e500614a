#pragma once
// A light source; the scene's sun is a directional light shining along its object's +z.
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace rr {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;  // point lights only, world units
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 1;  // 0..1

  // World direction the light travels (directional lights).
  Vector3 direction() const;

  // Joins the world's render data while enabled.
  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
