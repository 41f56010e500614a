#pragma once
// An obstacle for navigation. While carving is on (and the component enabled, its object
// active) it cuts a hole in the mesh, widened by the agents' radius, within the frame after
// the change; agents re-plan around it. Moving or resizing it re-carves.
// Without carving it leaves the mesh alone.
#include "engine/core/component.h"
#include "engine/navigation/nav_mesh_debug_geometry.h"

namespace rr {

class NavigationSystem;

class NavMeshObstacle final : public Behaviour {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vector3 center{0.0f};       // in the object's local space
  Vector3 size{1.0f};         // box, local axes, before scale
  float radius = 0.5f;        // capsule, upright
  float height = 2.0f;        // capsule
  bool carving = false;

  // The shape in world space (scale applied); carving is this component's request.
  NavMeshObstacleDebugShape worldShape() const;

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system_ = nullptr;
  int slot_ = -1;
};

}  // namespace rr
