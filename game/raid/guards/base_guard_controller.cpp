// Perception, patrol, chase and attack; stealing and knock-back are in
// base_guard_controller_steal.cpp.
#include "game/raid/guards/base_guard_controller.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/foundation/character_animation.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace Anim = CharacterAnimation;

namespace {
// This is a squared speed: 0.1 stands for about 0.32 units per second.
constexpr float kStuckSpeedSqr = 0.1f;     // slower than this, a patrolling guard counts as arrived
constexpr float kSwingTimeout = 1.8f;      // a swing ends by then even if the animation never gets there
constexpr float kNextSwingDelay = 0.5f;
constexpr float kAttackTriggerReset = 1;   // seconds after a strike
constexpr float kWeaponReArm = 0.8f;
constexpr float kTurnRate = 5;             // LookAtTarget's blend factor per second
constexpr float kPatrolSampleDistance = 2;
constexpr int kPatrolTries = 20;
// Picking a patrol destination gives up after this many refusals rather than spin for ever.
constexpr int kDestinationTries = 20;

PlayerCharacterController* PlayerOf(const Transform* t) {
  // Looks on the transform's own object, and an empty target gives null, so callers need not check
  // first.
  return t ? t->gameObject()->GetComponent<PlayerCharacterController>() : nullptr;
}
}  // namespace

// ---- Engine callbacks ----

void BaseGuardController::OnEnable() {
  transform()->SetParent(nullptr, true);
  agent = GetComponent<NavMeshAgent>();
  rb = GetComponent<Rigidbody>();
  // Needs the agent fetched above, because it resumes the agent and sends it to a first patrol
  // point.
  ResetToPatrol();
  pauseConnection = UiManager::OnGamePaused.Connect(this, [this](bool paused) { HandlePause(paused); });
}

// Ends the connection made in OnEnable, so a disabled guard no longer reacts to pausing.
void BaseGuardController::OnDisable() { pauseConnection.Disconnect(); }

void BaseGuardController::Start() {
  if (rr::HomeBaseZone* home = HomeBaseZone.get())
    if (Transform* spot = home->BaseTargetPos.get()) transform()->SetPositionAndRotation(spot->position(), spot->rotation());
  // Makes the weapon strike the "Player" layer and, through this guard, targetPlayer alone.
  if (AttackCollisionController* weapon = CurrentWeapon.get()) weapon->SetOwner(this);
}

void BaseGuardController::Update() {
  UiManager* hud = UiManager::Instance();
  // During a knock-back nothing below runs, so the lock timer stands still and no state gives the
  // agent orders.
  if (!hud || isKnockedBack) return;
  if (hud->GetGameState() != GameState::Playing) {
    HaltWhileNotPlaying();
    return;
  }
  // Counted down before the state runs, so a lock that expires this frame already allows a change
  // in this frame.
  if (stateLockTimer > 0) stateLockTimer -= Time::deltaTime();
  HandleState();
  UpdateAnimation();
  HandleCarriedItem();
  if (TargetBaseZone) ResetTargetIfBaseLocked();
}

void BaseGuardController::HaltWhileNotPlaying() {
  // A patrol halted here restarts by itself: once play resumes, standing still counts as arrived,
  // and after the wait GoToNextPoint clears isStopped.
  if (NavMeshAgent* a = agent.get(); a && a->isOnNavMesh() && !a->isStopped) a->isStopped = true;
  if (Animator* a = anim.get(); a && a->enabled()) a->SetFloat(Anim::MovementSpeed, 0);
}

void BaseGuardController::HandleState() {
  switch (currentState) {
    case State::Patrol:
      // Patrol goes first because it clears targetPlayer when it moves on to a new point. In the
      // other order it could wipe out a target DetectPlayer had just found, and Chase would fall
      // straight back to patrol.
      Patrol();
      DetectPlayer();
      break;
    case State::Chase: Chase(); break;
    case State::Attack: Attack(); break;
    case State::Steal: HandleSteal(); break;
    case State::ReturnToBase: ReturnToBase(); break;
    default: break;
  }
}

// ---- Agent helpers ----

bool BaseGuardController::AgentReady() const {
  const NavMeshAgent* a = agent.get();
  return a && a->enabled() && a->isOnNavMesh();
}

void BaseGuardController::Resume() {
  NavMeshAgent* a = agent.get();
  if (!a) return;
  a->SetEnabled(true);
  a->isStopped = false;
}

void BaseGuardController::SetMovementParameters(float side, float forward, float speed) {
  Animator* a = anim.get();
  if (!a) return;
  a->SetFloat(Anim::MoveSide, side);
  a->SetFloat(Anim::MoveForward, forward);
  a->SetFloat(Anim::MovementSpeed, speed);
}

// ---- State lock ----

bool BaseGuardController::IsFrequentState(State s) {
  // These three can alternate quickly while a target hovers near a range limit, so they are the
  // ones TrySetState holds back.
  return s == State::Patrol || s == State::Chase || s == State::Attack;
}

void BaseGuardController::TrySetState(State newState) {
  if (newState == currentState) return;
  if (IsFrequentState(newState)) {
    // Entering a frequent state starts the lock, and until it runs out a different frequent state
    // is refused. After Patrol to Chase, a quick change to Attack has to wait, while Steal passes
    // at once. The state that took the lock may be re-entered: if ResetToPatrol has written Patrol
    // directly, Chase is allowed again without waiting.
    if (stateLockTimer > 0 && newState != lastLockedState) return;
    stateLockTimer = StateLockDuration;
    lastLockedState = newState;
  }
  currentState = newState;
}

// ---- Patrol ----

void BaseGuardController::Patrol() {
  NavMeshAgent* a = agent.get();
  // A path that cannot be planned waits; one that ends short of its point still counts, so a
  // point cut off by a gate does not hold the guard for good.
  if (!AgentReady() || a->pathPending() || (a->hasPath() && a->pathStatus() == NavMeshPathStatus::PathInvalid)) return;

  // The speed test covers a guard that is blocked short of its point; without it the wait would
  // never begin and the guard would keep pushing.
  const bool arrived = a->remainingDistance() <= patrolArriveDistance || SqrMagnitude(a->velocity()) < kStuckSpeedSqr;
  if (!arrived) return;
  // Runs down while the guard counts as arrived, so time spent walking is not taken from the wait.
  waitTimer -= Time::deltaTime();
  if (waitTimer <= 0) {
    targetPlayer.reset();
    GoToNextPoint();
    waitTimer = waitTime;
  }
}

void BaseGuardController::GoToNextPoint() {
  for (int i = 0; i < kDestinationTries; ++i) {
    NavMeshAgent* a = agent.get();
    if (!a || !a->isOnNavMesh()) return;
    const Vector3 point = GetRandomPointInPatrolArea();
    // Cleared even if the agent then refuses the point; this is what sets a halted guard moving
    // again.
    a->isStopped = false;
    if (a->SetDestination(point)) return;
  }
}

Vector3 BaseGuardController::GetRandomPointInPatrolArea() {
  const Vector3 here = transform()->position();
  const Collider* area = patrolArea.get();
  // The area's shape counts even while its collider is switched off, as a pure marker.
  const ColliderGeometry shape = area ? area->worldGeometry() : ColliderGeometry{};
  if (!area || !shape.IsValid()) return here;
  const Bounds box = shape.WorldBounds();
  for (int i = 0; i < kPatrolTries; ++i) {
    // Points are drawn from the world-aligned box around the area, so with a turned or round area
    // one may lie outside the shape. Each is tried at the guard's own height and snapped to the
    // mesh within 2 units.
    const float x = Random::Range(box.min().x, box.max().x);
    const float z = Random::Range(box.min().z, box.max().z);
    NavMeshHit hit;
    if (NavMesh::SamplePosition({x, here.y, z}, hit, kPatrolSampleDistance, NavMesh::AllAreas)) return hit.position;
  }
  // With no usable point the guard is sent to where it stands, counts as arrived, and tries again
  // after the next wait.
  return here;
}

void BaseGuardController::ResetToPatrol() {
  targetPlayer.reset();
  isAttacking = false;
  Resume();
  if (Animator* a = anim.get()) a->SetFloat(Anim::MovementSpeed, 0);
  GoToNextPoint();
  // Written directly, past the lock, so a guard that has lost its target is not held in Chase or
  // Attack. The lock's timer and last state stay as they were.
  currentState = State::Patrol;
}

// ---- Perception ----

void BaseGuardController::DetectPlayer() {
  if (carriedItem || currentState == State::Attack || currentState == State::ReturnToBase ||
      currentState == State::Knockback)
    return;

  // The characters in play are few: looking each one's body up against the sight sphere finds
  // what a sphere query on playerLayer would, without touching everything else around the guard.
  const Vector3 here = transform()->position();
  PlayerCharacterController* nearest = nullptr;
  float nearestDistance = 0;
  for (const Ref<PlayerCharacterController>& r : PlayerCharacterController::InPlay()) {
    PlayerCharacterController* player = r.get();
    if (!player || !InSight(*player, here)) continue;
    rr::HomeBaseZone* own = player->zone.get();
    // Characters without a base are passed over, as are those inside their own base while it is
    // locked.
    if (!own || (own->IsBaseLocked && player->PlayerInBase)) continue;
    const float d = Distance(here, player->transform()->position());
    // Strictly nearer wins, so of two at the same distance the one listed first is kept.
    if (!nearest || d < nearestDistance) {
      nearest = player;
      nearestDistance = d;
    }
  }
  if (!nearest) return;

  // Set before the state changes, because Chase and Attack both read it. If the lock refuses the
  // change, the guard stays on patrol and detection runs again next frame.
  targetPlayer = nearest->transform();
  Resume();
  // This distance goes to the character's position, while InSight measures to the nearest point of
  // its body. With visionRange 10, a body reaching in to 9.8 whose position is at 10.3 becomes the
  // target, yet the state does not change until it comes closer.
  if (nearestDistance <= attackRange)
    TrySetState(State::Attack);
  else if (nearestDistance <= visionRange)
    TrySetState(State::Chase);
}

// The character's body is on playerLayer and reaches into the sight sphere.
bool BaseGuardController::InSight(const PlayerCharacterController& player, const Vector3& here) const {
  const Collider* body = player.controller.get();
  // The movement controller counts as the body; without one, a collider on the same object stands
  // in.
  if (!body) body = player.GetComponent<Collider>();
  if (!body || !body->isActiveAndEnabled()) return false;
  const int layer = body->gameObject()->layer;
  // Rejects layers outside 0 to 31 before shifting, since a shift by such a count is undefined.
  if (layer < 0 || layer >= 32 || (playerLayer & (1u << layer)) == 0) return false;
  return SqrMagnitude(body->ClosestPoint(here) - here) <= visionRange * visionRange;
}

// True when the player's base is locked and the target is a player character inside its own base.
bool BaseGuardController::TargetHidesInLockedBase() const {
  BaseCycleManager* cycle = BaseCycleManager::Instance();
  if (!cycle) return false;
  rr::HomeBaseZone* playerBase = cycle->PlayerBase.get();
  PlayerCharacterController* player = PlayerOf(targetPlayer.get());
  return playerBase && playerBase->IsBaseLocked && player && player->PlayerInBase;
}

// ---- Chase ----

void BaseGuardController::Chase() {
  Transform* target = targetPlayer.get();
  if (!target) {
    ResetToPatrol();
    return;
  }
  const float d = Distance(transform()->position(), target->position());
  rr::HomeBaseZone* home = HomeBaseZone.get();
  // Out of sight ends the chase, except while an intruder is inside the guard's home base: then it
  // goes on at any distance.
  if (d > visionRange && !(home && home->hasIntruderInside)) {
    ResetToPatrol();
    return;
  }
  // A hiding target is given up once the guard is near. With visionRange 10 it keeps running from
  // 7 units away and turns back below 5.
  if (TargetHidesInLockedBase() && d < visionRange * 0.5f) {
    ResetToPatrol();
    return;
  }
  if (!AgentReady()) return;

  NavMeshAgent* a = agent.get();
  a->isStopped = false;
  // The agent stops by itself at the distance from which the guard can strike.
  a->stoppingDistance = attackRange;
  ChaseTo(target->position());
  // Read after ChaseTo so that it measures the way to the target. A change refused by the state
  // lock is asked for again next frame.
  if (a->remainingDistance() <= attackRange) TrySetState(State::Attack);
  if (Animator* an = anim.get()) an->SetFloat(Anim::MovementSpeed, Magnitude(a->velocity()));
}

// The remaining distance decides between running on and striking, so it must be the way to the
// target, not what is left of a patrol path: the destination follows the target once it has
// moved chaseRepathDistance away from where it was sent.
void BaseGuardController::ChaseTo(const Vector3& target) {
  NavMeshAgent* a = agent.get();
  // Compares with the destination the agent reported after the last chase order, not with the
  // requested point, since the agent may have shifted that onto the mesh. A mismatch means
  // something else, such as a patrol point, has redirected it.
  const bool onChasePath = a->hasPath() && Distance(a->destination(), chasedDestination) < 1e-3f;
  // With chaseRepathDistance at 0.5, a target that has moved 0.3 since the last order keeps the
  // path, and one that has moved 0.6 gets a new one.
  if (onChasePath && Distance(chasedPosition, target) <= chaseRepathDistance) return;
  // If the agent refuses, the remembered values stay as they were, so the next frame tries again.
  if (a->SetDestination(target)) {
    chasedPosition = target;
    chasedDestination = a->destination();
  }
}

// ---- Attack ----

void BaseGuardController::Attack() {
  Transform* target = targetPlayer.get();
  // Nobody to strike (the swing's wait can end in Attack after the target is gone): back on
  // patrol, as a chase without a target goes, instead of standing in Attack for good.
  if (!target) {
    // A swing still under way is left to finish, because AttackRoutine picks the next state when
    // it ends.
    if (!isAttacking) ResetToPatrol();
    return;
  }
  if (isReturning || carriedItem || isKnockedBack || currentState == State::Hit || currentState == State::Knockback) {
    StopAttack();
    return;
  }
  if (TargetHidesInLockedBase()) {
    StopAttack();
    ResetToPatrol();
    return;
  }
  const Vector3 targetPos = target->position();
  const float d = Distance(transform()->position(), targetPos);
  // The dead band stops flicker at the limits. With attackRange 2, attackDeadBand 0.5 and
  // visionRange 10, a target at 2.3 is faced but not swung at, one at 2.6 is chased, and the guard
  // returns to patrol from 10.5.
  if (d > attackRange + attackDeadBand && d < visionRange) {
    StopAttack();
    TrySetState(State::Chase);
  } else if (d >= visionRange + attackDeadBand) {
    StopAttack();
    ResetToPatrol();
  } else {
    LookAtTarget(targetPos);
    if (d <= attackRange && !isAttacking) {
      // Raised before the routine starts, so the following frames do not start a second swing on
      // top of it.
      isAttacking = true;
      if (NavMeshAgent* a = agent.get()) a->isStopped = true;
      StartCoroutine(AttackRoutine());
    }
  }
}

void BaseGuardController::StopAttack() {
  // A trigger the animator has not yet used would otherwise set off a swing after the attack was
  // called off.
  if (Animator* a = anim.get()) a->ResetTrigger(Anim::DoAttack);
  isAttacking = false;
  Resume();
}

Coroutine BaseGuardController::AttackRoutine() {
  // A copy taken at the start. After a wait, a different swingEpoch tells this routine that its
  // swing is over, and it leaves without touching the flags or state that may by then belong to
  // something else.
  const std::uint32_t epoch = swingEpoch;
  // The player hears a guard's swing as it hears its own.
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->Play(sfx->BatSlash);
  // The guard stands while it swings, so the walk blend is cleared first.
  SetMovementParameters(0, 0, 0);
  if (Animator* a = anim.get()) {
    AttackCollisionController* weapon = CurrentWeapon.get();
    a->SetFloat(Anim::AttackTypeParam, weapon ? NormalizeAttackType(weapon->attackType) : 0.0f);
    a->SetTrigger(Anim::DoAttack);
  }
  float timer = 0;
  for (;;) {
    if (Animator* a = anim.get()) {
      // The state name must match as well: just after the trigger the animator may still be in the
      // previous state, whose time could already be past the end mark.
      const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(Anim::BaseLayer);
      if (info.IsName(Anim::AttackBlendState) && info.normalizedTime >= Anim::GuardAttackEndTime) break;
    }
    // Counts game time, so at 60 frames per second the timeout ends the wait after about 108
    // frames.
    timer += Time::deltaTime();
    co_await NextFrame();
    if (swingEpoch != epoch) co_return;  // a hit ended the swing
    if (timer >= kSwingTimeout) break;
  }

  if (Animator* a = anim.get()) a->ResetTrigger(Anim::DoAttack);
  isAttacking = false;
  // Undoes the stop made in Attack when the swing began.
  if (NavMeshAgent* a = agent.get(); a && a->isOnNavMesh()) a->isStopped = false;

  Transform* target = targetPlayer.get();
  if (target && Distance(transform()->position(), target->position()) <= attackRange) {
    co_await WaitForSeconds(kNextSwingDelay);
    if (swingEpoch != epoch) co_return;
    currentState = State::Attack;
  } else {
    // Written directly, so the state lock cannot hold the guard in Attack; DetectPlayer can pick
    // up the target again from the next Update.
    currentState = State::Patrol;
    GoToNextPoint();
  }
}

void BaseGuardController::PerformAttack() {
  // The blow is struck at once, while the trigger and the weapon are reset later by two separate
  // routines.
  StartCoroutine(ResetAttackTrigger());
  if (AttackCollisionController* weapon = CurrentWeapon.get()) weapon->PerformAttack();
  // Needed after a hit, because the weapon then ignores further blows until ResetHit; after a miss
  // it changes nothing.
  StartCoroutine(ReArmWeapon());
}

Coroutine BaseGuardController::ResetAttackTrigger() {
  co_await WaitForSeconds(kAttackTriggerReset);
  if (Animator* a = anim.get()) a->ResetTrigger(Anim::DoAttack);
}

Coroutine BaseGuardController::ReArmWeapon() {
  co_await WaitForSeconds(kWeaponReArm);
  if (AttackCollisionController* weapon = CurrentWeapon.get()) weapon->ResetHit();
}

void BaseGuardController::LookAtTarget(const Vector3& targetPos) {
  Vector3 offset = targetPos - transform()->position();
  // Dropping the height keeps the guard upright when the target stands higher or lower.
  offset.y = 0;
  // Directly above or below the target there is no heading to turn to.
  if (SqrMagnitude(offset) < 1e-10f) return;
  Transform* t = transform();
  // Covers a share of the remaining angle, so the turn slows as it closes: at 60 frames per second
  // about 5 / 60, or 8 percent, per frame.
  t->SetRotation(Slerp(t->rotation(), LookRotation(offset), Time::deltaTime() * kTurnRate));
}

// ---- Animation ----

void BaseGuardController::UpdateAnimation() {
  Animator* a = anim.get();
  if (!a) return;
  if (currentState == State::Knockback) {
    SetMovementParameters(0, 0, 0);
    return;
  }
  const NavMeshAgent* nav = agent.get();
  const Vector3 velocity = nav ? nav->velocity() : Vec3::zero;
  // In the guard's own axes x is sideways and z is ahead. Moving at 3 units per second straight to
  // its right gives side 3, forward 0 and speed 3.
  const Vector3 local = transform()->InverseTransformDirection(velocity);
  SetMovementParameters(local.x, local.z, Magnitude(velocity));
  a->SetBool(Anim::IsGrounded, true);
}

// ---- Pause ----

void BaseGuardController::HandlePause(bool isPaused) { Pause(isPaused); }

void BaseGuardController::Pause(bool isPaused) {
  NavMeshAgent* a = agent.get();
  if (!a) return;
  // The agent takes the order while it is on the mesh; the animator below is switched either way.
  // A guard without an agent has returned before this.
  if (a->isOnNavMesh()) a->isStopped = isPaused;
  Animator* an = anim.get();
  if (!an) return;
  // A disabled animator keeps its parameters, so the walk is zeroed before it stops.
  if (isPaused) an->SetFloat(Anim::MovementSpeed, 0);
  an->SetEnabled(!isPaused);
}

// ---- Inspector ----

void BaseGuardController::Describe(Inspector& in) const {
  in.Field("waitTime", waitTime);
  in.Field("visionRange", visionRange);
  in.Field("attackRange", attackRange);
  in.Field("carryPoint", carryPoint);
  in.Field("stealRange", stealRange);
  in.Field("CurrentWeapon", CurrentWeapon);
  in.Field("playerLayer", playerLayer);
  in.Enum("currentState", ToString(currentState));
  in.Field("targetPlayer", targetPlayer);
  in.Field("agent", agent);
  in.Field("anim", anim);
  in.Field("carriedItem", carriedItem);
  in.Field("HomeBaseZone", HomeBaseZone);
  in.Field("rb", rb);
  in.Field("isReturning", isReturning);
  in.Field("isKnockedBack", isKnockedBack);
  in.Field("isAttacking", isAttacking);
  in.Field("knockbackDir", knockbackDir);
  in.Field("knockbackSpeed", knockbackSpeed);
  in.Field("knockbackTimer", knockbackTimer);
  in.Field("verticalVelocity", verticalVelocity);
  in.Field("TargetBaseZone", TargetBaseZone);
  in.Field("TargetObject", TargetObject);
  in.Field("patrolArea", patrolArea);
  in.Field("waitTimer", waitTimer);
  in.Field("returnTimeout", returnTimeout);
  in.Field("returnTimer", returnTimer);
  in.Field("stateLockTimer", stateLockTimer);
  in.Field("StateLockDuration", StateLockDuration);
  in.Enum("lastLockedState", ToString(lastLockedState));
  in.Field("committedToTarget", committedToTarget);
  in.Field("startY", startY);
  // Shows whether a stand-up routine is held, not how far it has got.
  in.Field("standUpRoutine", static_cast<bool>(standUpRoutine));
  in.Field("patrolArriveDistance", patrolArriveDistance);
  in.Field("attackDeadBand", attackDeadBand);
  in.Field("fastCarrySpeedSqr", fastCarrySpeedSqr);
  in.Field("stealApproachOffset", stealApproachOffset);
  in.Field("knockbackForce", knockbackForce);
  in.Field("knockbackDuration", knockbackDuration);
  in.Field("standUpDelay", standUpDelay);
  in.Field("chaseRepathDistance", chaseRepathDistance);
  in.Field("knockbackBlockers", knockbackBlockers);
}

}  // namespace rr
