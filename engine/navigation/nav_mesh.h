#pragma once
// Front door to the current world's navigation mesh: bake it, sample it, find paths on it.
// Paths are computed at once; nothing here waits for a later frame.
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_build_geometry.h"
#include "engine/navigation/nav_mesh_build_settings.h"
#include "engine/navigation/nav_mesh_debug_geometry.h"
#include "engine/navigation/nav_mesh_path.h"

namespace rr {

struct NavMeshHit {
  Vector3 position{Mathf::Infinity};  // nearest mesh point; infinite when nothing was hit
  Vector3 normal{0.0f};
  float distance = Mathf::Infinity;   // from the query point
  int mask = 0;                       // area bit of the polygon hit
  bool hit = false;
};

class NavMesh {
 public:
  // Area masks: bit i stands for area i. Baked surfaces are area 0 ("Walkable").
  static constexpr int AllAreas = -1;
  static constexpr int WalkableArea = 0;

  // Bakes the static solid colliders of the current world (see NavMeshBuildSettings) and
  // replaces the mesh; agents are placed again and keep their destinations. False, with one
  // log line, for bad settings or nothing to bake; the old mesh then stays.
  static bool Bake(const NavMeshBuildSettings& settings = {});
  static bool Bake(const NavMeshBuildSettings& settings, const NavMeshBuildGeometry& geometry);
  // Drops the mesh; agents read as off the mesh.
  static void Clear();
  static bool hasMesh();

  // The mesh point nearest point within maxDistance over the areas in areaMask. False (and an
  // empty hit) when there is none, or for a non-finite point or a distance that is negative or
  // not a number. An infinite distance reaches the whole mesh.
  static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask);
  // A path from the mesh point nearest from to the one nearest to. True for a complete or
  // partial path; false, with an invalid and empty path, when either end is off the mesh.
  static bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path);

  static NavMeshDebugGeometry DebugGeometry();
};

}  // namespace rr
