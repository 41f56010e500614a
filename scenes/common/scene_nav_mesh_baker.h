#pragma once
// Bakes the scene's navigation mesh once its colliders are in the world. A scene builder adds it
// last, so its Awake comes after every collider has joined physics.
#include "engine/core/component.h"
#include "engine/navigation/nav_mesh_build_settings.h"

namespace rr {

class SceneNavMeshBaker final : public Behaviour {
 public:
  NavMeshBuildSettings settings;
  bool baked = false;

  void Awake() override;
  void Describe(Inspector& in) const override;
};

}  // namespace rr
