/*
 * Gives a sprite its flat local box and its world box, reports its settings, and keeps it in the
 * render data from OnEnable until OnDisable.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/world_box.h"
#include "engine/render/render_registry.h"

namespace rr {

// Flipping does not change the box, since it is centred on the object.
Bounds SpriteRenderer::localBounds() const { return Bounds(Vec3::zero, {size.x, size.y, 0}); }

Bounds SpriteRenderer::bounds() const { return WorldBox(*transform(), localBounds()); }

void SpriteRenderer::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Field("sprite", sprite);
  in.Field("size", size);
  in.Field("color", color);
  in.Field("flipX", flipX);
  in.Field("flipY", flipY);
  in.Field("sortingOrder", sortingOrder);
}

void SpriteRenderer::OnEnable() { RegisterRenderData(this); }
void SpriteRenderer::OnDisable() { UnregisterRenderData(this); }

}  // namespace rr
