#pragma once
// What a debug overlay draws of navigation: the mesh as world-space triangles and each
// obstacle's shape. Plain data, copied out; nothing in it points into the navigation system.
#include <vector>

#include "engine/math/quaternion.h"

namespace rr {

enum class NavMeshObstacleShape { Box, Capsule };

struct NavMeshObstacleDebugShape {
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vector3 center{0.0f};             // world centre
  Quaternion rotation{1, 0, 0, 0};  // box: world rotation of its axes
  Vector3 halfExtents{0.0f};        // box: half its size along those axes, scale applied
  float radius = 0;                 // capsule (upright)
  float height = 0;                 // capsule, end to end
  bool carving = false;             // cutting the mesh now
};

struct NavMeshDebugGeometry {
  std::vector<Vector3> triangles;  // three corners per triangle, in world space
  std::vector<NavMeshObstacleDebugShape> obstacles;
};

}  // namespace rr
