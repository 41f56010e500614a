#pragma once
// On each player character: while the character carries an item, a line along the
// navigation-mesh path from it to its own base, its texture repeating every 2 world units of
// path, so the player sees the way home. Updated once per physics step; hidden otherwise.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace rr {

class LineRenderer;
class NavMeshPath;
class PlayerCharacterController;

class NavMeshPathVisualizer final : public Behaviour {
 public:
  Ref<Transform> baseTarget;      // empty: the character's base's homing point
  Ref<LineRenderer> activeLine;

  NavMeshPathVisualizer();
  ~NavMeshPathVisualizer() override;

  // Lays the line along the path between the two points; keeps the old line when there is no
  // path.
  void UpdateNavMeshLine(const Vector3& start, const Vector3& end);

  void FixedUpdate() override;
  void Describe(Inspector& in) const override;

 private:
  Ref<PlayerCharacterController> playerSteal;  // empty: the raid's current player
  std::unique_ptr<NavMeshPath> navPath;
};

}  // namespace rr
