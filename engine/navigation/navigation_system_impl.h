#pragma once
// Internal to engine/navigation: what NavigationSystem holds, shared with the components'
// sources.
#include <memory>

#include "engine/navigation/crowd_driver.h"
#include "engine/navigation/nav_mesh_baker.h"
#include "engine/navigation/navigation_system.h"
#include "engine/navigation/obstacle_carver.h"

namespace rr {

struct NavigationSystem::Impl {
  explicit Impl(World& w) : world(w) {}
  World& world;
  std::unique_ptr<nav::BakedNavMesh> mesh;  // declared before the crowd, which points into it
  nav::ObstacleCarver carver;
  nav::CrowdDriver crowd;
  NavMeshBuildSettings noMesh;
  bool warnedSample = false;
  bool warnedPath = false;
};

}  // namespace rr
