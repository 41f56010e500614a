/*
 * Steers a nav-mesh agent after whichever character is current. Each frame first settles who is
 * followed, then sets the carving of that character's base gates, then steers the agent, and last
 * eases the animator toward the agent's speed. The gate list is replaced together with the
 * followed character, so goal and gates belong to the same one. Start needs both an agent and a
 * character, or the component switches itself off.
 */
#include "game/raid/world/pet_companion_controller.h"

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "game/foundation/i_owner.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace {
constexpr float kStillSpeed = 0.1f;       // m/s; slower counts as standing
constexpr float kRepathDistance = 0.05f;  // a goal that moved less keeps the path it has
constexpr float kSpeedBlend = 5;          // per second, toward the agent's relative speed
}  // namespace

void PetCompanionController::Start() {
  if (!agent) agent = GetComponent<NavMeshAgent>();
  if (!petCollider) petCollider = GetComponent<Collider>();
  if (!agent) {
    Debug::LogError("[PetFollow] Missing NavMeshAgent!", this);
    SetEnabled(false);
    return;
  }
  if (!player) {
    Debug::LogError("[PetFollow] Missing Player reference!", this);
    SetEnabled(false);
    return;
  }
  TakeGatesOf(player.get());
  // Half the follow distance: with followDistance 1 the agent may halt 0.5 short of its goal.
  agent->stoppingDistance = followDistance * 0.5f;
  agent->autoRepath = true;
}

// Takes a copy, so a gate added to the base later is not seen until the next swap. Clearing first
// leaves an empty list, not the previous character's gates, when there is no base.
void PetCompanionController::TakeGatesOf(PlayerCharacterController* owner) {
  allGates.clear();
  if (HomeBaseZone* base = owner ? owner->zone.get() : nullptr) allGates = base->LaserGates;
}

void PetCompanionController::Update() {
  FollowCurrentCharacter();
  if (!player || !agent) return;
  HandleGateLogic();
  FollowPlayer();
  UpdateAnimation();
}

// A swap at an unlock pad makes another character current; the pet goes with it.
void PetCompanionController::FollowCurrentCharacter() {
  VantorraGameManager* game = VantorraGameManager::Instance();
  PlayerCharacterController* current = game ? game->CurrentPlayerSteal.get() : nullptr;
  if (!current || current == player.get()) return;
  player = current;
  TakeGatesOf(current);
}

void PetCompanionController::HandleGateLogic() {
  const Vector3 here = transform()->position();
  for (const auto& g : allGates) {
    LaserBarrierController* gate = g.get();
    if (!gate || !gate->gateCollider || !gate->isActive) continue;
    NavMeshObstacle* obstacle = gate->navObstacle.get();
    if (!obstacle) continue;
    // At exactly GateOpenDistance the gate still carves; at 2.9 it does not.
    const bool carve = Distance(here, gate->transform()->position()) >= GateOpenDistance;
    if (obstacle->carving != carve) obstacle->carving = carve;
  }
}

Vector3 PetCompanionController::FollowPoint() const {
  const PlayerCharacterController* p = player.get();
  if (!p) return transform()->position();
  return p->transform()->position() - p->transform()->forward() * followDistance;
}

void PetCompanionController::FollowPlayer() {
  NavMeshAgent* a = agent.get();
  PlayerCharacterController* p = player.get();
  if (!a || !p) return;
  // Both must hold before the pet stops: one still moving faster than kStillSpeed goes on being
  // steered.
  if (!p->transform()->hasChanged() && Magnitude(a->velocity()) <= kStillSpeed) {
    a->isStopped = true;
    return;
  }
  if (!a->isActiveAndEnabled() || !a->isOnNavMesh()) return;
  const Vector3 goal = FollowPoint();
  // Measured against the agent's destination, so small drifts add up: a goal 0.03 away keeps the
  // path, and 0.06 in total asks for a new one.
  if (!a->hasPath() || Distance(a->destination(), goal) > kRepathDistance) a->SetDestination(goal);
  a->isStopped = false;
}

void PetCompanionController::UpdateAnimation() {
  Animator* anim = petAnimator.get();
  NavMeshAgent* a = agent.get();
  if (!anim || !a) return;
  const float top = a->speed > 0 ? a->speed : 1;
  const float target = Mathf::Clamp01(Magnitude(a->velocity()) / top);
  // At 0.02 s a frame the blend is 0.1, so from rest toward 1 the value goes to 0.1, then 0.19.
  // The clamp makes a frame of 0.2 s or longer land on the target instead of overshooting it.
  const float blend = Mathf::Clamp01(Time::deltaTime() * kSpeedBlend);
  anim->SetFloat("Speed", Mathf::Lerp(anim->GetFloat("Speed"), target, blend));
}

void PetCompanionController::Describe(Inspector& in) const {
  in.Field("player", player);
  in.Field("agent", agent);
  in.Field("petAnimator", petAnimator);
  in.Field("petCollider", petCollider);
  in.Field("followDistance", followDistance);
  in.BeginArray("allGates");
  for (const auto& g : allGates) in.Field("", g);
  in.EndArray();
}

}  // namespace rr
