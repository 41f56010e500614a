/*
 * Dumps an outline's settings and keeps it in the world's render lists while enabled. Any mode
 * other than the first two is dumped as OutlineHidden.
 */
#include "engine/render/outline.h"
#include "engine/render/render_registry.h"

namespace rr {

void Outline::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Enum("outlineMode", outlineMode == OutlineMode::OutlineAll ? "OutlineAll"
                         : outlineMode == OutlineMode::OutlineVisible ? "OutlineVisible" : "OutlineHidden");
  in.Field("outlineColor", outlineColor);
  in.Field("outlineWidth", outlineWidth);
}

void Outline::OnEnable() { RegisterRenderData(this); }
void Outline::OnDisable() { UnregisterRenderData(this); }

}  // namespace rr
