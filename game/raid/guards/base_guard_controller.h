#pragma once
// A guard: owns and defends one enemy base. It walks a navigation agent around a patrol area,
// notices a player character inside a sphere around itself, chases it and swings its weapon at
// arm's length, and gives up when the player escapes or hides inside its locked base. With
// nothing in hand it steals from the player's base or the open enemy base and carries the loot
// home. A hit knocks it back: it slides, drops what it carries, lies down and gets up again.
//
// Per frame, only while the raid HUD is Playing: the state lock runs down, the current state's
// handler, the animation parameters, the carried item, and giving up on a locked steal target.
// Per physics step: the knock-back slide.
//
// Ranges and speeds default to the original tuning units; scenes set metres.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/signal.h"
#include "game/foundation/gameplay_enums.h"
#include "game/foundation/i_character.h"
#include "game/foundation/i_impact_receiver.h"
#include "game/foundation/i_owner.h"

namespace rr {

class Animator;
class AttackCollisionController;
class Collider;
class HomeBaseZone;
class NavMeshAgent;
class PickableObject;
class PlayerCharacterController;
class Rigidbody;

class BaseGuardController final : public Behaviour, public IOwner, public IImpactReceiver, public ICharacter {
 public:
  static constexpr float StateLockDuration = 1.0f;  // seconds a frequent state holds

  float waitTime = 1;            // seconds lingering at a reached patrol point
  float visionRange = 500;       // detection radius and chase give-up distance
  float attackRange = 150;       // swings at or below this distance; the chase's stopping distance
  Ref<Transform> carryPoint;     // a carried item hangs here
  float stealRange = 250;        // reach for taking the steal target
  Ref<AttackCollisionController> CurrentWeapon;  // shown while carrying nothing
  std::uint32_t playerLayer = 0;                 // layers searched for player characters
  State currentState = State::Patrol;
  Ref<Transform> targetPlayer;   // the character chased or attacked
  Ref<NavMeshAgent> agent;       // taken from the object when enabled
  Ref<Animator> anim;
  Ref<PickableObject> carriedItem;
  Ref<rr::HomeBaseZone> HomeBaseZone;    // set by the base that names this guard its owner
  Ref<rr::HomeBaseZone> TargetBaseZone;  // the base being stolen from
  Ref<PickableObject> TargetObject;      // the item being walked to
  Ref<Collider> patrolArea;      // its bounding box is the patrol area, the collider on or off
  float waitTimer = 0;
  float returnTimeout = 2;       // seconds of carrying before the item is delivered wherever the guard is
  float returnTimer = 0;
  bool committedToTarget = false;  // keep the steal target even when its base locks

  // Tuning the original fixed in its own units.
  float patrolArriveDistance = 15;   // a patrol point this close along the path counts as reached
  float attackDeadBand = 2;          // beyond attackRange by less than this, the guard only turns
  float fastCarrySpeedSqr = 800;     // moving at least this fast along a path, the timeout waits
  float stealApproachOffset = 1.5f;  // the walk to an item ends this far along its forward axis
  float knockbackForce = 10;         // slide speed of a hit, units per second
  float knockbackDuration = 1;       // seconds of slide
  float standUpDelay = 2;            // seconds lying before patrolling again
  float chaseRepathDistance = 0;     // re-plan the chase once the target has moved this far

  std::uint32_t knockbackBlockers = 0;  // solid layers a knocked-back guard cannot slide through

  // ---- Perception, patrol, chase and attack (base_guard_controller.cpp) ----
  void HandleState();
  void Patrol();
  void DetectPlayer();
  void Chase();
  void Attack();
  void StopAttack();
  Coroutine AttackRoutine();
  void LookAtTarget(const Vector3& targetPos);
  void UpdateAnimation();
  void GoToNextPoint();
  Vector3 GetRandomPointInPatrolArea();
  void ResetToPatrol();
  // The state lock: a frequent state (Patrol, Chase, Attack) holds for StateLockDuration, during
  // which only a repeat of the locked state gets through. Other states are entered at once.
  void TrySetState(State newState);
  static bool IsFrequentState(State s);
  void HandlePause(bool isPaused);
  void Pause(bool isPaused);
  // At the strike moment of the attack animation (through AnimationEventRelay).
  void PerformAttack();

  // ---- Stealing, returning and knock-back (base_guard_controller_steal.cpp) ----
  void HandleSteal();
  void HandleCarriedItem();
  void ReturnToBase();
  void DeliverItem();
  void ResetCarryState();
  void ResetTargetIfBaseLocked();
  // Own base: a character that is not the owner walked in, or tried to place an item.
  void OnTheftDetected(Transform& thief);
  // Own base: a player character or another guard left it.
  void OnIntruderExit(Transform& intruder);
  void ClearCarriedItem();
  PickableObject* GetCarriedItem() const;
  bool HasItem() const;
  void ApplyKnockback(const Vector3& hitForward, float force, float duration);
  void HandleKnockback();
  void StandUp();
  Coroutine HandleStandUp();
  void ForceDropItem();

  // IOwner
  void OnItemPlaced(int slotIndex) override;
  void OnUnauthorizedAccess(Transform& intruder) override;
  std::string GetOwnerName() const override { return "Enemy Base"; }
  // IImpactReceiver: only the direction is used.
  void TakeHit(AttackType attackType, const Vector3& hitPoint, const Vector3& hitDir) override;
  // ICharacter
  CharacterKind GetCharacterKind() const override { return CharacterKind::Guard; }
  rr::HomeBaseZone* GetOwnBase() const override;

  bool IsReturning() const { return isReturning; }
  bool IsKnockedBack() const { return isKnockedBack; }
  bool IsAttacking() const { return isAttacking; }
  float StateLockTimer() const { return stateLockTimer; }

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  // Perception and movement helpers.
  bool AgentReady() const;  // present, enabled and on the mesh
  void Resume();            // enable and un-stop the agent
  void HaltWhileNotPlaying();
  void ChaseTo(const Vector3& target);
  bool TargetHidesInLockedBase() const;
  bool InSight(const PlayerCharacterController& player, const Vector3& here) const;
  void SetMovementParameters(float side, float forward, float speed);
  Coroutine ResetAttackTrigger();
  Coroutine ReArmWeapon();

  // Stealing helpers.
  void TryAutoSteal();
  rr::HomeBaseZone* DrawStealBase() const;
  PickableObject* NearestStealable(const rr::HomeBaseZone& base) const;
  bool IsOwnBasesItem(const PickableObject& item) const;
  void HeadHome();
  void ShowWeapon(bool shown);
  void SetCarryPose(bool carrying);
  void ReleaseInPlace(PickableObject& item);

  Ref<Rigidbody> rb;
  bool isReturning = false;
  bool isKnockedBack = false;
  bool isAttacking = false;
  Vector3 knockbackDir{0.0f};
  float knockbackSpeed = 0;
  float knockbackTimer = 0;
  float verticalVelocity = 0;
  float stateLockTimer = 0;
  State lastLockedState = State::Idle;
  float startY = 0;
  CoroutineHandle standUpRoutine;
  std::uint32_t swingEpoch = 0;   // moves on with every hit, which ends the running swings
  Vector3 chasedPosition{0.0f};     // the target position the chase last planned for
  Vector3 chasedDestination{0.0f};  // and the mesh point that became the destination
  Vector3 homeTarget{0.0f};         // the same for the way home
  Vector3 homeDestination{0.0f};
  ScopedConnection pauseConnection;
};

}  // namespace rr
