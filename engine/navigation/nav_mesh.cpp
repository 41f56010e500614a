/*
 * Forwards the static navigation calls to the NavigationSystem of whichever world is current at
 * the moment of the call. No state is kept here, so the same call made after the current world
 * changes reaches the new world's system.
 */
#include "engine/navigation/nav_mesh.h"

#include "engine/core/world.h"
#include "engine/navigation/navigation_system.h"

namespace rr {
namespace {
NavigationSystem& System() { return World::Current().System<NavigationSystem>(); }
}  // namespace

const char* ToString(NavMeshPathStatus status) {
  switch (status) {
    case NavMeshPathStatus::PathComplete: return "PathComplete";
    case NavMeshPathStatus::PathPartial: return "PathPartial";
    case NavMeshPathStatus::PathInvalid: return "PathInvalid";
  }
  // Reached only by a value outside the three cases, such as one cast from an integer.
  return "PathInvalid";
}

// The world is looked up once, so the colliders gathered and the system that bakes them belong
// together.
bool NavMesh::Bake(const NavMeshBuildSettings& settings) {
  World& world = World::Current();
  return world.System<NavigationSystem>().Bake(settings, NavMeshBuildGeometry::FromColliders(world, settings));
}

bool NavMesh::Bake(const NavMeshBuildSettings& settings, const NavMeshBuildGeometry& geometry) {
  return System().Bake(settings, geometry);
}

void NavMesh::Clear() { System().Clear(); }

bool NavMesh::hasMesh() { return System().hasMesh(); }

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
  return System().SamplePosition(point, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) {
  return System().CalculatePath(from, to, areaMask, path);
}

NavMeshDebugGeometry NavMesh::DebugGeometry() { return System().DebugGeometry(); }

}  // namespace rr
