#pragma once
// The character the user steers in the raid: joystick locomotion relative to the main camera
// on a capsule character controller with its own gravity and ground snap, the behaviour state
// machine, footsteps, the shared animation parameters, and the knock-back and stand-up that
// follow a hit. Several may stand in a scene; the raid game manager enables one.
//
// Per frame: the state machine. Per physics step: the ground check, then the current state's
// movement. After all updates: the body keeps only its heading (no pitch or roll).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "game/foundation/gameplay_enums.h"
#include "game/foundation/i_character.h"
#include "game/foundation/i_impact_receiver.h"
#include "game/foundation/i_owner.h"

namespace rr {

class Animator;
class Collider;
class AttackCollisionController;
class CharacterController;
class GunController;
class HomeBaseZone;
class NavMeshAgent;
class NearestEnemyDetector;
class PickableObject;
class AimRig;
class WeaponManager;

class PlayerCharacterController final : public Behaviour, public IOwner, public IImpactReceiver, public ICharacter {
 public:
  // Weapons re-arm this long after each blow.
  static constexpr float WeaponReArmDelay = 0.8f;

  // The enabled characters, in the order they were enabled: the ones in play, which guards look
  // for. Characters waiting at their unlock points are switched off and not listed.
  static const std::vector<Ref<PlayerCharacterController>>& InPlay();

  float MovementSpeed = 450;         // world units per second at full deflection
  std::uint32_t GroundLayer = 0;     // layers the ground ray hits
  Ref<NearestEnemyDetector> targetDetector;
  Ref<CharacterController> controller;
  Ref<Animator> animator;
  Ref<WeaponManager> weaponsHandler;
  Ref<AttackCollisionController> CurrentWeapon;  // may be empty
  Ref<GunController> gunController;              // set by the gun unlock
  bool isGrounded = false;
  bool isStandingUp = false;
  bool isAttacking = false;
  bool isKnockedBack = false;
  State currentState = State::Idle;
  Ref<HomeBaseZone> zone;            // the character's own base
  bool PlayerInBase = false;         // written by the base
  Ref<AimRig> rigBuilder;            // upper-body aiming rig
  // Knock-back of every hit the player takes: units per second, for seconds.
  float hitKnockbackForce = 10;
  float hitKnockbackDuration = 1;

  // Stealing and carrying.
  float stealRange = 100;            // world units
  Ref<Transform> carryPoint;
  Ref<PickableObject> carriedItem;
  Ref<PickableObject> highlightedItem;

  // Starts a knock-back along direction (normalised; zero stays in place) at force units per
  // second for duration seconds. Ignored while one is under way.
  void ApplyKnockback(const Vector3& direction, float force, float duration);

  // The attack button. With a gun equipped: face the camera's way and pull the trigger, whatever
  // the character is doing. Otherwise a melee swing towards the nearest tracked guard, unless one
  // is playing or the character is knocked back or standing up.
  void OnAttackButton();
  // The blow, at the attack animation's "PerformAttack" event: the current weapon's hit test,
  // and the weapon re-armed WeaponReArmDelay seconds later.
  void PerformAttack();
  // The interact button: takes the highlighted item.
  void OnStealButtonPressed();

  bool HasItem() const;
  PickableObject* GetCarriedItem() const;
  void ClearCarriedItem();
  // A hit makes the character let go of what it carries.
  void ForceDropItem();

  // IOwner
  void OnItemPlaced(int slotIndex) override;
  void OnUnauthorizedAccess(Transform& intruder) override;
  std::string GetOwnerName() const override { return "Player Base"; }
  // IImpactReceiver
  void TakeHit(AttackType attackType, const Vector3& hitPoint, const Vector3& hitDirection) override;
  // ICharacter
  CharacterKind GetCharacterKind() const override { return CharacterKind::Player; }
  HomeBaseZone* GetOwnBase() const override;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  void ChangeState(State newState);

  // Per frame.
  void HandleIdle();
  void HandleMove();
  void HandleAttack();
  void HandleStandUp();
  // The game's name, though it returns nothing: reads the stick and sets moveDirection
  // (camera-relative, flat), or stops the character while input is locked.
  void GetMoveDirection();
  void UpdateAnimatorParameters();
  void ResetAnimatorMovement();
  void StopMoving();  // no move direction, and the animator's movement back to rest
  Coroutine WaitForStandUp();
  Coroutine ReArmWeapon();
  void FaceFlat(const Vector3& direction);

  // Per physics step.
  void CheckGrounded();
  void MovePlayer();
  void ApplyGravity(float step);
  void PlayFootsteps(float step);
  void MoveKnockback();

  void KeepUpright();

  Ref<Transform> cam;
  Vector3 moveDirection{0.0f};
  Vector3 knockbackDir{0.0f};
  float verticalVelocity = 0;
  float gravity = -9.81f;
  float maxFallSpeed = -50;
  float knockbackSpeed = 0;
  float knockbackTimer = 0;
  float footstepTimer = 0;
  bool isInputLocked = false;
  float inputMagnitude = 0;
  CoroutineHandle standUpRoutine;

  // ---- Stealing and carrying (player_character_controller_steal.cpp) ----
 public:
  // Staying in a locked enemy base offers the rewarded open button; leaving takes it away.
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void DetectNearestStealable();
  void HandleStealUI();
  void RequestRewardedSteal();
  void BuyItem(PickableObject& item);
  void TakeFreeItem();
  void HideTakeButtons();
  void FinalizeSteal(PickableObject* target);
  Coroutine MoveToBaseAndSecure(Ref<NavMeshAgent> agent, Ref<PickableObject> item, int slotIndex);
  Coroutine LowCashTxt();
  Coroutine WaitForDropInput();
  void ShowHint(Coroutine hint);

  Ref<HomeBaseZone> activeBaseZone;        // the locked enemy base whose open button is shown
  std::vector<Collider*> stealCandidates;  // the steal search's storage, empty between calls
};

}  // namespace rr
