/*
 * Looks up a component's registry through its object's world, and picks as main camera the
 * earliest in scene order whose object carries the tag.
 */
#include "engine/render/render_registry.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace rr {

RenderRegistry& RenderRegistry::Of(const Component& c) { return c.gameObject()->world().System<RenderRegistry>(); }

RenderRegistry* RenderRegistry::Find(const Component& c) { return c.gameObject()->world().FindSystem<RenderRegistry>(); }

Camera* RenderRegistry::mainCamera() const {
  for (Camera* c : cameras_)
    if (c->gameObject()->tag == Camera::kMainCameraTag) return c;
  return nullptr;
}

}  // namespace rr
