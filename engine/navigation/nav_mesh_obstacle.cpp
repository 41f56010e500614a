/*
 * Converts the component's local fields into a world-space shape and keeps it registered with the
 * carver while enabled. OnEnable stores the slot that OnDisable gives back, so the two work as a
 * pair. Sync polls worldShape while carving is on, which is how moves and resizes are noticed.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system_impl.h"

namespace rr {

NavMeshObstacleDebugShape NavMeshObstacle::worldShape() const {
  const Transform* t = transform();
  Vector3 scale = glm::abs(t->lossyScale());
  NavMeshObstacleDebugShape s;
  s.shape = shape;
  s.center = t->TransformPoint(center);
  s.rotation = t->rotation();
  s.halfExtents = size * scale * 0.5f;
  // The capsule stays upright, so the larger horizontal scale widens it: radius 0.5 at scale (2,
  // 1, 3) gives 1.5.
  s.radius = radius * std::max(scale.x, scale.z);
  s.height = height * scale.y;
  s.carving = carving && isActiveAndEnabled();
  return s;
}

void NavMeshObstacle::OnEnable() {
  system_ = &gameObject()->world().System<NavigationSystem>();
  slot_ = system_->impl_->carver.Add(*this);
}

void NavMeshObstacle::OnDisable() {
  if (system_) system_->impl_->carver.Remove(slot_);
  system_ = nullptr;
  slot_ = -1;
}

void NavMeshObstacle::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Enum("shape", shape == NavMeshObstacleShape::Box ? "Box" : "Capsule");
  in.Field("center", center);
  in.Field("size", size);
  in.Field("radius", radius);
  in.Field("height", height);
  in.Field("carving", carving);
}

}  // namespace rr
