#pragma once
// How the navigation mesh is baked: the agent it is cut for, the voxel grid it is built on and
// which layers count. Lengths in metres, angles in degrees; the agent at most 255 voxels across
// (radius over cellSize) and high (height and climb over cellHeight).
#include <cstdint>

#include "engine/core/layer_mask.h"

namespace rr {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;   // the mesh keeps this far from walls; carving widens obstacles by it
  float agentHeight = 2.0f;   // clearance needed under ceilings
  float agentClimb = 0.4f;    // highest step walked up or down
  float agentSlope = 45.0f;   // steepest walkable slope, [0, 89]
  float cellSize = 1.0f / 6;  // voxel width; a third of the radius keeps walls accurate
  float cellHeight = 0.1f;    // voxel height; surfaces read up to this much above the collider
  int tileSize = 64;          // voxels per tile side, [16, 255]; a carve rebuilds whole tiles
  int maxObstacles = 1024;    // carving obstacles that may cut the mesh at once, [1, 65535]
  // Static solid colliders on walkable layers give walkable surfaces (where flat enough); those
  // on obstacle layers only block. Colliders on neither are ignored.
  std::uint32_t walkableLayers = LayerMask::All;
  std::uint32_t obstacleLayers = 0;
};

}  // namespace rr
