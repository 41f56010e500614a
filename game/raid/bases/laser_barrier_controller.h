#pragma once
// One laser gate of a base: shows the laser, carves the navigation mesh while it is closed, and
// always lets the base's own owner through (the owner's colliders ignore the gate's body).
// SetLaserActive applies a state only when it differs from the one last applied, so a base
// can repeat its lock state every frame while a pet near the gate keeps its carving off.
#include <vector>

#include "engine/core/component.h"

namespace rr {

class Collider;
class NavMeshObstacle;

class LaserBarrierController final : public Behaviour {
 public:
  Ref<Behaviour> ownerBehaviour;         // the base's owner, set by the base
  Ref<GameObject> laserVisual;           // active exactly while the gate is active
  bool isActive = true;                  // the gate is closed
  Ref<Collider> gateCollider;            // the gate's own collider when not set
  std::vector<Ref<Collider>> ownerColliders;
  Ref<NavMeshObstacle> navObstacle;      // the gate's own obstacle when not set

  // Spelled as the game spells it. Sets the owner and collects its colliders (SetOwnerColliders).
  void Intialize(Behaviour* owner);
  // Collects every collider of the owner and its children, then applies the state. Without an
  // owner it logs and keeps the previous list.
  void SetOwnerColliders();
  void SetLaserActive(bool active);
  // Applies isActive to the laser, the carving and the owner's ignored collisions.
  void ApplyLaserState();

  void Awake() override;
  void Describe(Inspector& in) const override;

 private:
  void TakeOwnParts();

  int appliedState = -1;  // isActive when last applied; -1 before the first time
};

}  // namespace rr
