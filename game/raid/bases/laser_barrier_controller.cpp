/*
 * Keeps one gate's laser, navigation carving and owner pass-through in step. A new owner and a
 * changed state both end in ApplyLaserState, which records the state it applied. SetLaserActive
 * compares against that record and does nothing on a repeat, while a new owner always forces a
 * fresh apply.
 */
#include "game/raid/bases/laser_barrier_controller.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace rr {

void LaserBarrierController::Awake() { TakeOwnParts(); }

// Also run before first use: the base may hand out its owner before this gate has woken.
void LaserBarrierController::TakeOwnParts() {
  // Fills only references that are still empty, so parts set beforehand are kept and repeated
  // calls are harmless.
  if (!gateCollider) gateCollider = GetComponent<Collider>();
  if (!navObstacle) navObstacle = GetComponent<NavMeshObstacle>();
}

void LaserBarrierController::Intialize(Behaviour* owner) {
  ownerBehaviour = owner;
  SetOwnerColliders();
}

void LaserBarrierController::SetOwnerColliders() {
  Behaviour* owner = ownerBehaviour.get();
  if (!owner) {
    Debug::Log("Owner behaviour is not set for LaserBarrierController.", this);
    return;
  }
  ownerColliders.clear();
  for (Collider* c : owner->gameObject()->GetComponentsInChildren<Collider>(true)) ownerColliders.emplace_back(c);
  ApplyLaserState();
}

void LaserBarrierController::SetLaserActive(bool active) {
  isActive = active;
  // Until something has been applied the record is -1, which matches neither 0 nor 1, so a first
  // call gets through even when it asks for the default state.
  if (appliedState != static_cast<int>(active)) ApplyLaserState();
}

void LaserBarrierController::ApplyLaserState() {
  TakeOwnParts();
  appliedState = static_cast<int>(isActive);
  if (GameObject* visual = laserVisual.get()) visual->SetActive(isActive);
  if (NavMeshObstacle* obstacle = navObstacle.get()) obstacle->carving = isActive;
  Collider* gate = gateCollider.get();
  // Laser and carving have already switched by here; a missing collider only skips the owner's
  // exemption.
  if (!gate) return;
  for (const auto& c : ownerColliders)
    if (Collider* own = c.get(); own && !Physics::GetIgnoreCollision(own, gate)) Physics::IgnoreCollision(own, gate, true);
}

void LaserBarrierController::Describe(Inspector& in) const {
  in.Field("ownerBehaviour", ownerBehaviour);
  in.Field("laserVisual", laserVisual);
  in.Field("isActive", isActive);
  in.Field("gateCollider", gateCollider);
  in.BeginArray("ownerColliders");
  for (const auto& c : ownerColliders) in.Field("", c);
  in.EndArray();
  in.Field("navObstacle", navObstacle);
}

}  // namespace rr
