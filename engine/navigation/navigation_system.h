#pragma once
// The world's navigation: the baked mesh, its carving obstacles and the crowd of agents.
// Made on first use through World::System<NavigationSystem>(); NavMesh, NavMeshAgent and
// NavMeshObstacle reach it that way. Once a frame, before Update, it applies obstacle changes
// (the mesh is re-cut before anyone moves) and then moves every agent.
#include <memory>

#include "engine/core/world_system.h"
#include "engine/navigation/nav_mesh.h"

namespace rr {

class World;
class NavMeshAgent;
class NavMeshObstacle;

class NavigationSystem final : public WorldSystem {
 public:
  explicit NavigationSystem(World& world);
  ~NavigationSystem() override;

  // See NavMesh for the contracts.
  bool Bake(const NavMeshBuildSettings& settings, const NavMeshBuildGeometry& geometry);
  void Clear();
  bool hasMesh() const;
  const NavMeshBuildSettings& settings() const;  // of the current mesh
  bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) const;
  bool CalculatePath(const Vector3& from, const Vector3& to, int areaMask, NavMeshPath& path) const;
  NavMeshDebugGeometry DebugGeometry() const;

  // Obstacle slots of the mesh held by carving obstacles; one per obstacle that cuts a tile.
  int obstacleSlotsInUse() const;
  // Tiles rebuilt by carving since the last bake.
  int carvedTileRebuilds() const;

  void OnPreUpdate(float deltaTime) override;
  void OnSceneUnloaded() override;

 private:
  friend class NavMeshAgent;
  friend class NavMeshObstacle;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
