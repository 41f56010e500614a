#pragma once
// The pet an unlock pad frees: it follows the current character on the navigation mesh to a
// point followDistance behind it, and switches off the carving of its base's closed gates while
// it is near one, so it can walk home through them. Dormant (disabled, on its pad) until then.
//
// After a character swap it follows the new current character and that character's gates.
#include <vector>

#include "engine/core/component.h"

namespace rr {

class Animator;
class Collider;
class LaserBarrierController;
class NavMeshAgent;
class PlayerCharacterController;

class PetCompanionController final : public Behaviour {
 public:
  static constexpr float GateOpenDistance = 3;  // closer than this to a closed gate, its carving is off

  Ref<PlayerCharacterController> player;  // the character to follow; set when unlocked
  Ref<NavMeshAgent> agent;                // the pet's own when not set
  Ref<Animator> petAnimator;              // drives the float "Speed"
  Ref<Collider> petCollider;              // the pet's own when not set

  void FollowPlayer();
  void HandleGateLogic();
  void UpdateAnimation();

  // The goal the pet walks to: followDistance behind the player along its facing.
  Vector3 FollowPoint() const;
  const std::vector<Ref<LaserBarrierController>>& Gates() const { return allGates; }

  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  void FollowCurrentCharacter();
  void TakeGatesOf(PlayerCharacterController* owner);

  float followDistance = 1;
  std::vector<Ref<LaserBarrierController>> allGates;
};

}  // namespace rr
