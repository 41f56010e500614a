#pragma once
// A prisoner wandering its cell for the rest of the scene: it walks for 2 to 5 s (or until it
// arrives) to a navigation-mesh point on its cell floor, rests 2 to 4 s, and again.
//
// Floor points are drawn in a disc round the floor's centre of radius min(half-width,
// half-depth) - floorMargin; a point counts when the mesh is within 2 units of it, inside the
// floor's box and level with its centre (within 0.5). After 50 misses the mesh point nearest
// the centre is taken, or the centre itself.
#include "engine/core/component.h"

namespace rr {
class Animator;
class NavMeshAgent;
}  // namespace rr

namespace rr::checkpoint {

class PrisonerAI final : public Behaviour {
 public:
  static constexpr int MaxTries = 50;
  static constexpr float SampleDistance = 2;
  static constexpr float LevelTolerance = 0.5f;
  static constexpr const char* WalkState = "Walk";
  static constexpr const char* IdleState = "policeIdle";

  Ref<NavMeshAgent> agent;
  float patrolRadius = 100;  // set by the jailing as well; the wandering does not use it
  bool isRoaming = false;
  Ref<Collider> FloorCollider;
  float floorMargin = 10;    // kept clear of the floor's edge; scenes set it for their cells

  void SetPatrolRadius(float radius) { patrolRadius = radius; }
  void StartRoaming();
  Vector3 GetRandomNavMeshPointWithinFloor() const;

  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  Coroutine Roam();
  void Play(const char* state);

  Ref<Animator> animator;
};

}  // namespace rr::checkpoint
