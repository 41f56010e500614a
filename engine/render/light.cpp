/*
 * Takes a light's direction from its object's transform and keeps the light in its world's render
 * lists between OnEnable and OnDisable.
 */
#include "engine/render/light.h"

#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace rr {

Vector3 Light::direction() const { return transform()->forward(); }

void Light::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Enum("type", type == LightType::Directional ? "Directional" : "Point");
  in.Field("color", color);
  in.Field("intensity", intensity);
  // A directional light has no use for range, so its dump leaves the field out.
  if (type == LightType::Point) in.Field("range", range);
  in.Enum("shadows", shadows == LightShadows::None ? "None" : shadows == LightShadows::Hard ? "Hard" : "Soft");
  in.Field("shadowStrength", shadowStrength);
}

void Light::OnEnable() { RegisterRenderData(this); }
void Light::OnDisable() { UnregisterRenderData(this); }

}  // namespace rr
