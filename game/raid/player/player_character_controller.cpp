/*
 * Drives a character from stick and buttons through a small state machine. Update reads input and
 * picks the state, FixedUpdate moves the body for that state, and LateUpdate straightens it. An
 * attack runs from OnAttackButton through the animation's PerformAttack event to HandleAttack,
 * which returns to Idle. A hit runs from TakeHit through ApplyKnockback and MoveKnockback to the
 * StandUp state, whose coroutine gives input back. State changes go through ChangeState, because
 * it also clears isKnockedBack.
 */
#include "game/raid/player/player_character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/aim_rig.h"
#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/foundation/character_animation.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/foundation/input_system_simulator.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/combat/gun_controller.h"
#include "game/raid/combat/nearest_enemy_detector.h"
#include "game/raid/combat/weapon_manager.h"
#include "game/raid/items/pickable_object.h"

namespace rr {

namespace Anim = CharacterAnimation;

namespace {
constexpr float kStillSqr = 0.01f;        // below this squared length the stick counts as centred
// As a length this is about 0.32 of full deflection, against 0.1 for kStillSqr, so a slow creep
// makes no footstep sound.
constexpr float kFootstepSqr = 0.1f;      // footsteps need at least this much deflection
constexpr float kGroundedDistance = 20;   // a ground hit this far below still counts as grounded
constexpr float kSnapDistance = 0.5f;     // farther than this the body is put down on the ground
// The ray starts a little above the feet so that it does not begin inside or below the ground.
// Distances measured by it include this 0.1.
constexpr float kRayLift = 0.1f;
constexpr float kStandUpDelay = 0.15f;
constexpr float kStandUpTime = 1.5f;

void PlaySfx(AudioClipPtr GameSfxManager::*clip) {
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->Play(sfx->*clip);
}

std::vector<Ref<PlayerCharacterController>>& InPlayList() {
  static std::vector<Ref<PlayerCharacterController>> list;
  return list;
}
}  // namespace

// This is the live list: enabling or disabling a character changes it, so a loop over it must not
// do either.
const std::vector<Ref<PlayerCharacterController>>& PlayerCharacterController::InPlay() { return InPlayList(); }

// The rotation names the player's base: whichever character is enabled owns it. The base's
// owner interface follows when the game manager makes this character current.
void PlayerCharacterController::OnEnable() {
  auto& inPlay = InPlayList();
  // Removing this character and dead references first keeps the character from being listed twice.
  std::erase_if(inPlay, [this](const Ref<PlayerCharacterController>& p) { return !p || p == this; });
  inPlay.emplace_back(this);
  Camera* main = Camera::main();
  cam = main ? main->transform() : nullptr;
  isGrounded = true;
  BaseCycleManager* cycle = BaseCycleManager::Instance();
  if (HomeBaseZone* base = cycle ? cycle->PlayerBase.get() : nullptr) {
    zone = base;
    base->ownerBehaviour = this;
  }
}

void PlayerCharacterController::Start() {
  if (Animator* anim = animator.get()) anim->AddEventHandler(this, "PerformAttack", [this] { PerformAttack(); });
  WeaponManager* weapons = weaponsHandler.get();
  if (!weapons) return;
  for (const auto& weapon : weapons->weapons)
    if (weapon) weapon->SetOwner(this);
}

void PlayerCharacterController::OnDisable() {
  std::erase_if(InPlayList(), [this](const Ref<PlayerCharacterController>& p) { return !p || p == this; });
  // Deactivating the object ends the stand-up sequence; let StandUp start a fresh one.
  isStandingUp = false;
}

// ---- State machine (per frame) ----

void PlayerCharacterController::Update() {
  switch (currentState) {
    case State::Idle: HandleIdle(); break;
    case State::Move: HandleMove(); break;
    case State::Attack: HandleAttack(); break;
    case State::Knockback: break;  // moved in the physics step
    case State::StandUp: HandleStandUp(); break;
    default: break;
  }
  DetectNearestStealable();
  HandleStealUI();
}

void PlayerCharacterController::ChangeState(State newState) {
  if (newState == currentState) return;
  currentState = newState;
  // Leaving the knock-back by any route re-opens the guard at the top of ApplyKnockback.
  if (newState != State::Knockback) isKnockedBack = false;
}

void PlayerCharacterController::HandleIdle() {
  GetMoveDirection();
  UpdateAnimatorParameters();
  if (SqrMagnitude(moveDirection) > kStillSqr) ChangeState(State::Move);
}

void PlayerCharacterController::HandleMove() {
  GetMoveDirection();
  UpdateAnimatorParameters();
  if (SqrMagnitude(moveDirection) < kStillSqr) ChangeState(State::Idle);
}

void PlayerCharacterController::HandleAttack() {
  if (!isAttacking) return;
  Animator* anim = animator.get();
  if (!anim) return;
  AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(Anim::BaseLayer);
  // The state name is checked too, because until the animator has entered the attack the reported
  // time belongs to another state and could end the attack at once.
  if (info.IsName(Anim::AttackBlendState) && info.normalizedTime >= Anim::PlayerAttackEndTime) {
    anim->ResetTrigger(Anim::DoAttack);
    anim->SetFloat(Anim::AttackTypeParam, 0);
    isAttacking = false;
    ChangeState(State::Idle);
  }
}

void PlayerCharacterController::HandleStandUp() {
  // Update calls this every frame while the state lasts; the flag lets only the first call start
  // the coroutine.
  if (isStandingUp) return;
  isStandingUp = true;
  if (Animator* anim = animator.get()) anim->ResetTrigger(Anim::StandUp);
  if (standUpRoutine) StopCoroutine(standUpRoutine);
  standUpRoutine = StartCoroutine(WaitForStandUp());
}

Coroutine PlayerCharacterController::WaitForStandUp() {
  co_await WaitForSeconds(kStandUpDelay);
  // Ends the upward value set by ApplyKnockback, so CheckGrounded may pull the body down again.
  verticalVelocity = 0;
  if (Animator* anim = animator.get()) anim->SetTrigger(Anim::StandUp);
  co_await WaitForSeconds(kStandUpTime);
  isStandingUp = false;
  // A hit can interrupt an attack, and nothing in the knock-back clears isAttacking, so it is
  // cleared here; otherwise OnAttackButton would keep refusing. The lock comes off last, about
  // 1.65 s after the sequence began.
  isAttacking = false;
  ChangeState(State::Idle);
  isInputLocked = false;
}

void PlayerCharacterController::GetMoveDirection() {
  if (isInputLocked) {
    StopMoving();
    return;
  }
  float h = InputSystemSimulator::GetAxis("Horizontal");
  float v = InputSystemSimulator::GetAxis("Vertical");

  // Without a main camera the stick moves along the world axes.
  Transform* view = cam.get();
  Vector3 forward = view ? view->forward() : Vec3::forward;
  Vector3 right = view ? view->right() : Vec3::right;
  // The pitch is removed before normalising, so a camera that looks down at a slant does not
  // shorten the direction.
  forward.y = 0;
  right.y = 0;
  forward = Normalized(forward);
  right = Normalized(right);

  moveDirection = forward * v + right * h;
  // A diagonal of h = 1, v = 1 has length 1.41 and is capped at 1, so it is no faster than
  // straight ahead; h = 0.3, v = 0.4 gives half speed. A stick at 0.05, 0.05 has squared length
  // 0.005 and counts as centred.
  inputMagnitude = std::min(std::sqrt(h * h + v * v), 1.0f);
  if (SqrMagnitude(moveDirection) < kStillSqr) moveDirection = Vec3::zero;
}

void PlayerCharacterController::UpdateAnimatorParameters() {
  // During these states the values written by OnAttackButton or StopMoving must stand.
  if (isAttacking || currentState == State::Knockback) return;
  Animator* anim = animator.get();
  if (!anim) return;
  Vector3 local = transform()->InverseTransformDirection(moveDirection);
  anim->SetFloat(Anim::MoveSide, local.x);
  anim->SetFloat(Anim::MoveForward, local.z);
  anim->SetFloat(Anim::MovementSpeed, inputMagnitude);
  anim->SetBool(Anim::IsGrounded, isGrounded);
}

void PlayerCharacterController::StopMoving() {
  moveDirection = Vec3::zero;
  ResetAnimatorMovement();
}

void PlayerCharacterController::ResetAnimatorMovement() {
  if (Animator* anim = animator.get()) {
    // A pending attack trigger is dropped too, so a swing asked for just before a hit does not
    // start afterwards.
    anim->ResetTrigger(Anim::DoAttack);
    anim->SetFloat(Anim::AttackTypeParam, 0);
    anim->SetFloat(Anim::MoveSide, 0);
    anim->SetFloat(Anim::MoveForward, 0);
    anim->SetFloat(Anim::MovementSpeed, 0);
  }
  inputMagnitude = 0;
}

// ---- Physics step ----

void PlayerCharacterController::FixedUpdate() {
  // Comes first, because gravity and footsteps read isGrounded. Of the states below, only Move
  // applies gravity; otherwise the downward snap in CheckGrounded brings the body down.
  CheckGrounded();
  switch (currentState) {
    case State::Move: MovePlayer(); break;
    case State::Knockback: MoveKnockback(); break;
    default: break;
  }
}

void PlayerCharacterController::CheckGrounded() {
  Vector3 origin = transform()->position() + Vec3::up * kRayLift;
  RaycastHit hit;
  if (!Physics::Raycast(origin, Vec3::down, hit, Mathf::Infinity, GroundLayer)) {
    isGrounded = false;
    return;
  }
  // With the feet 1 unit up the ray reports 1.1: that counts as grounded, yet it exceeds 0.5, so
  // the body is moved down by 1.1. The extra 0.1 is the ray's lift and presses it against the
  // ground.
  isGrounded = hit.distance <= kGroundedDistance;
  // A rising body is never pulled down.
  if (verticalVelocity <= 0 && hit.distance > kSnapDistance)
    if (CharacterController* cc = controller.get()) cc->Move(Vector3(0, -hit.distance, 0));
}

void PlayerCharacterController::MovePlayer() {
  if (isInputLocked) {
    StopMoving();
    return;
  }
  const float step = Time::fixedDeltaTime();
  // The direction is not zero here, because HandleMove leaves Move in the same frame in which it
  // becomes zero.
  transform()->SetForward(moveDirection);
  if (CharacterController* cc = controller.get())
    cc->Move(Normalized(moveDirection) * MovementSpeed * inputMagnitude * step);
  ApplyGravity(step);
  PlayFootsteps(step);
}

// Velocity is signed with up as positive, so maxFallSpeed acts as a lower bound and has to be
// negative for the body to fall.
void PlayerCharacterController::ApplyGravity(float step) {
  // A small constant pull keeps a grounded body pressed to the ground.
  if (isGrounded && verticalVelocity < 0)
    verticalVelocity = -1;
  else
    verticalVelocity = std::max(verticalVelocity + gravity * step, maxFallSpeed);
  if (CharacterController* cc = controller.get()) cc->Move(Vector3(0, verticalVelocity * step, 0));
}

void PlayerCharacterController::PlayFootsteps(float step) {
  if (!isGrounded || SqrMagnitude(moveDirection) < kFootstepSqr) return;
  // Two step lengths per step: at full deflection a footstep every 0.3 s of walking.
  footstepTimer -= 2 * step;
  if (footstepTimer <= 0) {
    // Half deflection gives 0.65, which the doubled countdown uses up in 0.325 s.
    footstepTimer = 0.7f - 0.1f * std::min(Magnitude(moveDirection), 1.0f);
    PlaySfx(&GameSfxManager::FootStep);
  }
}

void PlayerCharacterController::MoveKnockback() {
  const float step = Time::fixedDeltaTime();
  knockbackTimer -= step;
  // The slide never turns the body, and gravity waits for the stand-up.
  if (CharacterController* cc = controller.get()) cc->Move(knockbackDir * knockbackSpeed * step);
  // Checked after the move, so even a duration of 0 slides for one step.
  if (knockbackTimer <= 0) ChangeState(State::StandUp);
  StopMoving();
}

// ---- After all updates ----

void PlayerCharacterController::LateUpdate() { KeepUpright(); }

// Only the heading survives; pitch and roll picked up earlier in the frame are dropped.
void PlayerCharacterController::KeepUpright() {
  Transform* t = transform();
  t->SetRotation(Euler(0, t->eulerAngles().y, 0));
}

// ---- Knock-back and hits ----

void PlayerCharacterController::ApplyKnockback(const Vector3& direction, float force, float duration) {
  // A second hit during the slide neither restarts nor redirects it.
  if (isKnockedBack) return;
  ChangeState(State::Knockback);
  isInputLocked = true;
  StopMoving();
  isKnockedBack = true;

  knockbackDir = Normalized(direction);
  knockbackSpeed = force;
  knockbackTimer = duration;
  // A positive value stops CheckGrounded from snapping the body down during the slide. It does not
  // lift the body, since vertical velocity is turned into motion only by ApplyGravity, which runs
  // in Move.
  verticalVelocity = 1;
}

void PlayerCharacterController::TakeHit(AttackType, const Vector3&, const Vector3& hitDirection) {
  PlaySfx(&GameSfxManager::HitCry);
  Animator* anim = animator.get();
  if (anim) {
    anim->SetFloat(Anim::HitTypeParam, NormalizeHitType(HitType::Light));
    anim->SetTrigger(Anim::DoHit);
  }
  // This clears a pending attack trigger but not DoHit, so the hit trigger set above survives.
  ApplyKnockback(hitDirection, hitKnockbackForce, hitKnockbackDuration);
  if (anim) {
    anim->SetLayerWeight(Anim::UpperBodyLayer, 0);
    anim->SetBool(Anim::HandUp, false);
  }
  // Happens even when ApplyKnockback ignored the hit because a slide was already under way.
  ForceDropItem();
}

// ---- Attack button ----

void PlayerCharacterController::OnAttackButton() {
  // The gun fires whatever the body is doing, so it is checked before the locks.
  if (GunController* gun = gunController.get()) {
    if (Camera* main = Camera::main()) FaceFlat(main->transform()->forward());
    gun->TryShoot();
    return;
  }
  if (isAttacking || isKnockedBack || isStandingUp) return;
  PlaySfx(&GameSfxManager::BatSlash);

  if (NearestEnemyDetector* detector = targetDetector.get())
    if (Transform* target = detector->CurrentTarget()) FaceFlat(target->position() - transform()->position());

  isAttacking = true;
  // Idle and Move read the stick, the Attack state does not, so the zero direction holds until the
  // swing ends.
  moveDirection = Vec3::zero;
  Animator* anim = animator.get();
  if (anim) {
    anim->SetFloat(Anim::MoveSide, 0);
    anim->SetFloat(Anim::MoveForward, 0);
    anim->SetFloat(Anim::MovementSpeed, 0);
    AttackCollisionController* weapon = CurrentWeapon.get();
    // The type is set before the trigger, so the blend already has its value when the attack
    // starts; without a weapon it is 0.
    anim->SetFloat(Anim::AttackTypeParam, weapon ? NormalizeAttackType(weapon->attackType) : 0.0f);
    anim->SetTrigger(Anim::DoAttack);
  }
  ChangeState(State::Attack);
}

// Turns the body about its vertical axis only; a vertical direction leaves it as it is.
void PlayerCharacterController::FaceFlat(const Vector3& direction) {
  Vector3 flat = direction;
  flat.y = 0;
  if (SqrMagnitude(flat) > 1e-10f) transform()->SetForward(flat);
}

void PlayerCharacterController::PerformAttack() {
  AttackCollisionController* weapon = CurrentWeapon.get();
  if (!weapon) return;
  weapon->PerformAttack();
  StartCoroutine(ReArmWeapon());
}

Coroutine PlayerCharacterController::ReArmWeapon() {
  co_await WaitForSeconds(WeaponReArmDelay);
  // Looked up again after the wait, because the weapon may have been changed or removed meanwhile.
  if (AttackCollisionController* weapon = CurrentWeapon.get()) weapon->ResetHit();
}

// ---- Items ----

bool PlayerCharacterController::HasItem() const { return static_cast<bool>(carriedItem); }
PickableObject* PlayerCharacterController::GetCarriedItem() const { return carriedItem.get(); }
void PlayerCharacterController::ClearCarriedItem() { carriedItem.reset(); }

void PlayerCharacterController::ForceDropItem() {
  PickableObject* item = carriedItem.get();
  if (!item) return;
  item->ForceReturnToBase();
  carriedItem.reset();
  // The weapon's object may have been inactive while the item was carried, and the next swing
  // needs it.
  if (AttackCollisionController* weapon = CurrentWeapon.get()) weapon->gameObject()->SetActive(true);
}

// ---- Owner ----

void PlayerCharacterController::OnItemPlaced(int) {
  if (Animator* anim = animator.get()) {
    anim->SetLayerWeight(Anim::UpperBodyLayer, 0);
    anim->SetBool(Anim::HandUp, false);
  }
}

void PlayerCharacterController::OnUnauthorizedAccess(Transform& intruder) {
  Debug::Log("[Player] Unauthorized intruder: " + intruder.gameObject()->name, this);
}

// PickableObject::ForceReturnToBase uses this to find the base an owned item goes back to.
HomeBaseZone* PlayerCharacterController::GetOwnBase() const { return zone.get(); }

void PlayerCharacterController::Describe(Inspector& in) const {
  in.Field("MovementSpeed", MovementSpeed);
  in.Field("GroundLayer", GroundLayer);
  in.Field("targetDetector", targetDetector);
  in.Field("controller", controller);
  in.Field("animator", animator);
  in.Field("weaponsHandler", weaponsHandler);
  in.Field("CurrentWeapon", CurrentWeapon);
  in.Field("gunController", gunController);
  in.Field("cam", cam);
  in.Field("moveDirection", moveDirection);
  in.Field("knockbackDir", knockbackDir);
  in.Field("isGrounded", isGrounded);
  in.Field("isStandingUp", isStandingUp);
  in.Field("isAttacking", isAttacking);
  in.Field("isKnockedBack", isKnockedBack);
  in.Field("verticalVelocity", verticalVelocity);
  in.Field("gravity", gravity);
  in.Field("maxFallSpeed", maxFallSpeed);
  in.Enum("currentState", ToString(currentState));
  in.Field("knockbackSpeed", knockbackSpeed);
  in.Field("knockbackTimer", knockbackTimer);
  in.Field("zone", zone);
  in.Field("PlayerInBase", PlayerInBase);
  in.Field("footstepTimer", footstepTimer);
  in.Field("isInputLocked", isInputLocked);
  in.Field("inputMagnitude", inputMagnitude);
  in.Field("rigBuilder", rigBuilder);
  in.Field("hitKnockbackForce", hitKnockbackForce);
  in.Field("hitKnockbackDuration", hitKnockbackDuration);
  in.Field("stealRange", stealRange);
  in.Field("carryPoint", carryPoint);
  in.Field("carriedItem", carriedItem);
  in.Field("highlightedItem", highlightedItem);
}

}  // namespace rr
