/*
 * Makes a prisoner wander over the cell floor, walking and resting in turn. StartRoaming finds the
 * components and starts Roam, which loops over picking a point, walking to it and idling.
 * isRoaming does two jobs: it prevents a second loop and, once OnDisable clears it, ends the
 * running one.
 */
#include "game/checkpoint/prisoner_ai.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"

namespace rr::checkpoint {

void PrisonerAI::StartRoaming() {
  if (!animator) animator = GetComponent<Animator>();
  if (!agent) agent = GetComponent<NavMeshAgent>();
  // Done even when already roaming, so a repeated call releases a stopped agent without starting a
  // second loop.
  if (NavMeshAgent* a = agent.get()) {
    a->isStopped = false;
    a->updateRotation = true;
  }
  if (isRoaming || !agent) return;
  // Must be set before the coroutine starts, since Roam tests it on entry and would end at once.
  isRoaming = true;
  StartCoroutine(Roam());
}

void PrisonerAI::OnDisable() { isRoaming = false; }

void PrisonerAI::Play(const char* state) {
  if (Animator* a = animator.get()) a->Play(state);
}

Coroutine PrisonerAI::Roam() {
  while (isRoaming && agent) {
    const Vector3 point = GetRandomNavMeshPointWithinFloor();
    agent->isStopped = false;
    agent->SetDestination(point);
    Play(WalkState);

    // Whole seconds from 2 to 5, as the integer Range leaves out its upper bound. The limit ends a
    // walk to a point the prisoner cannot reach.
    const int walkSeconds = Random::Range(2, 6);
    for (float walked = 0; walked < walkSeconds;) {
      NavMeshAgent* a = agent.get();
      if (!a || !(a->remainingDistance() > a->stoppingDistance)) break;
      walked += Time::deltaTime();
      co_await NextFrame();
    }
    if (NavMeshAgent* a = agent.get()) a->isStopped = true;
    Play(IdleState);
    co_await WaitForSeconds(Random::Range(2.0f, 4.0f));
  }
  isRoaming = false;
}

// Tries random points first, then the mesh near the floor's centre, and last the bare centre.
// Without a floor it returns the prisoner's own position, so he stays where he is.
Vector3 PrisonerAI::GetRandomNavMeshPointWithinFloor() const {
  const Collider* floor = FloorCollider.get();
  if (!floor) return transform()->position();
  const Bounds box = floor->worldGeometry().WorldBounds();
  const Vector3 c = box.center;
  // A margin wider than the floor gives a negative radius, which mirrors the points.
  const float r = std::min(box.extents.x - floorMargin, box.extents.z - floorMargin);

  NavMeshHit hit;
  for (int i = 0; i < MaxTries; ++i) {
    // With half-sizes 4 and 3 and a margin of 0.5, r is 2.5, so a draw of (0.6, -0.4) lands 1.5
    // and -1 from the centre.
    const Vector2 u = Random::insideUnitCircle();
    const Vector3 candidate = c + Vector3(u.x * r, 0, u.y * r);
    // Sampling can move the point by up to SampleDistance, so the result is checked again: it must
    // lie within the floor's bounds and near its centre height, not on another level.
    if (NavMesh::SamplePosition(candidate, hit, SampleDistance, NavMesh::AllAreas) && box.Contains(hit.position) &&
        std::fabs(hit.position.y - c.y) < LevelTolerance)
      return hit.position;
  }
  // This fallback takes the sampled point as it comes, without the bounds and height checks above.
  if (NavMesh::SamplePosition(c, hit, SampleDistance, NavMesh::AllAreas)) {
    Debug::LogWarning("Using fallback NavMesh point near FloorCollider center.", this);
    return hit.position;
  }
  return c;
}

void PrisonerAI::Describe(Inspector& in) const {
  in.Field("agent", agent);
  in.Field("patrolRadius", patrolRadius);
  in.Field("isRoaming", isRoaming);
  in.Field("FloorCollider", FloorCollider);
  in.Field("floorMargin", floorMargin);
  in.Field("animator", animator);
}

}  // namespace rr::checkpoint
