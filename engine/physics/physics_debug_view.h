#pragma once
// Every registered collider's world-space shape, for a runtime that draws them.
#include <vector>

#include "engine/physics/collider.h"

namespace rr {

class World;

struct ColliderDebugShape {
  ColliderGeometry geometry;  // box with rotation, sphere, or capsule by its end points
  bool isTrigger = false;
  bool isStatic = true;
  const Collider* collider = nullptr;  // valid for the current frame only
};

// Colliders taking part in physics (enabled, active, valid size), in creation order. Empty
// when the world has no physics yet.
std::vector<ColliderDebugShape> CollectColliderShapes(World& world);

}  // namespace rr
