// Stealing, carrying home, the own base's reports, and being knocked back.
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "game/foundation/character_animation.h"
#include "game/foundation/game_sfx_manager.h"
#include "game/raid/bases/base_cycle_manager.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/guards/base_guard_controller.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace Anim = CharacterAnimation;

namespace {
constexpr float kHomeArrival = 0.2f;       // path distance at which a carrier is home
constexpr float kMinStealReach = 1;
constexpr float kKnockbackLift = 3;        // starting vertical speed of a slide
constexpr float kKnockbackSweepRadius = 0.25f;
constexpr float kKnockbackSweepHeight = 0.5f;
constexpr float kWallGap = 0.05f;
}  // namespace

// ---- Helpers ----

void BaseGuardController::ShowWeapon(bool shown) {
  if (AttackCollisionController* weapon = CurrentWeapon.get())
    if (weapon->gameObject()->activeSelf() != shown) weapon->gameObject()->SetActive(shown);
}

void BaseGuardController::SetCarryPose(bool carrying) {
  Animator* a = anim.get();
  if (!a) return;
  a->SetLayerWeight(Anim::UpperBodyLayer, carrying ? 1.0f : 0.0f);
  a->SetBool(Anim::HandUp, carrying);
}

void BaseGuardController::HeadHome() {
  rr::HomeBaseZone* home = HomeBaseZone.get();
  Transform* spot = home ? home->BaseTargetPos.get() : nullptr;
  NavMeshAgent* a = agent.get();
  if (!spot || !a || !a->isOnNavMesh()) return;
  a->isStopped = false;
  a->stoppingDistance = 0;  // home is the spot itself, not an attack range short of it
  // Planned once per trip: the spot does not move.
  if (a->hasPath() && Distance(a->destination(), homeDestination) < 1e-3f && Distance(homeTarget, spot->position()) < 1e-3f)
    return;
  if (a->SetDestination(spot->position())) {
    homeTarget = spot->position();
    homeDestination = a->destination();
  }
}

// An item that could go nowhere is put down at the guard's feet, free for anyone to take,
// rather than riding on a guard that no longer counts it as carried.
void BaseGuardController::ReleaseInPlace(PickableObject& item) {
  Transform* t = item.transform();
  Transform* hold = carryPoint.get() ? carryPoint.get() : transform();
  if (t->parent() != hold) return;
  t->SetParent(nullptr, true);
  t->SetPositionAndRotation(transform()->position() + transform()->forward() * 0.5f, Quat::identity);
  item.isPickedUp = false;
  item.isBeingTargeted = false;
  if (auto* c = item.GetComponent<Collider>()) c->SetEnabled(true);
}

rr::HomeBaseZone* BaseGuardController::GetOwnBase() const { return HomeBaseZone.get(); }

bool BaseGuardController::HasItem() const { return static_cast<bool>(carriedItem); }
PickableObject* BaseGuardController::GetCarriedItem() const { return carriedItem.get(); }
void BaseGuardController::ClearCarriedItem() { carriedItem.reset(); }

// ---- Choosing a steal target ----

void BaseGuardController::TryAutoSteal() {
  if (TargetObject || TargetBaseZone || carriedItem || !BaseCycleManager::Instance()) return;
  // Loot that finds no free slot at home goes back where it came from: with a full base there is
  // nothing to set out for.
  if (rr::HomeBaseZone* home = HomeBaseZone.get(); home && home->GetFreePointIndex() == -1) return;
  rr::HomeBaseZone* base = DrawStealBase();
  if (!base || base->IsBaseLocked) return;
  PickableObject* item = NearestStealable(*base);
  if (!item) return;

  TargetObject = item;
  TargetBaseZone = base;
  item->isBeingTargeted = true;
  currentState = State::Steal;
  Resume();
  if (NavMeshAgent* a = agent.get(); a && a->isOnNavMesh()) {
    // The chase's stopping distance is the chase's: this walk ends at the approach point, so
    // the item is within reach when it does.
    a->stoppingDistance = 0;
    a->SetDestination(item->transform()->position() + item->transform()->forward() * stealApproachOffset);
  }
}

// Half the time the player's base; otherwise the open enemy base unless it is this guard's own.
rr::HomeBaseZone* BaseGuardController::DrawStealBase() const {
  BaseCycleManager* cycle = BaseCycleManager::Instance();
  rr::HomeBaseZone* playerBase = cycle->PlayerBase.get();
  const float r = Random::value();
  if (r < 0.5f && playerBase) return playerBase;
  rr::HomeBaseZone* open = cycle->UnlockedBase.get();
  return open && open != HomeBaseZone.get() ? open : playerBase;
}

bool BaseGuardController::IsOwnBasesItem(const PickableObject& item) const {
  auto* owner = dynamic_cast<BaseGuardController*>(item.baseOwner.get());
  return owner && owner->HomeBaseZone.get() == HomeBaseZone.get();
}

PickableObject* BaseGuardController::NearestStealable(const rr::HomeBaseZone& base) const {
  const Vector3 here = transform()->position();
  PickableObject* nearest = nullptr;
  float best = 0;
  for (const Ref<BaseSlotManager>& s : base.placementPoints) {
    const BaseSlotManager* slot = s.get();
    PickableObject* item = slot ? slot->currentObject.get() : nullptr;
    if (!item || item->isBeingTargeted || IsOwnBasesItem(*item)) continue;
    const float d = Distance(here, item->transform()->position());
    if (!nearest || d < best) {
      nearest = item;
      best = d;
    }
  }
  return nearest;
}

// ---- Stealing ----

void BaseGuardController::HandleSteal() {
  DetectPlayer();
  PickableObject* item = TargetObject.get();
  if (!TargetBaseZone || !item) {
    if (item) item->isBeingTargeted = false;
    TargetBaseZone.reset();
    TargetObject.reset();
    currentState = State::Patrol;
    return;
  }
  Resume();
  if (Distance(transform()->position(), item->transform()->position()) > std::max(stealRange, kMinStealReach)) return;
  if (item->isPickedUp) return;

  carriedItem = item;
  item->isBeingTargeted = false;
  item->PickUp(carryPoint.get() ? carryPoint.get() : transform());
  // A fresh carry: the return timer starts again from this pick-up.
  isReturning = false;

  ShowWeapon(false);
  targetPlayer.reset();
  TargetBaseZone.reset();
  TargetObject.reset();
  currentState = State::ReturnToBase;
  SetCarryPose(true);
  HeadHome();
}

// ---- Carrying ----

void BaseGuardController::HandleCarriedItem() {
  if (!carriedItem) {
    ShowWeapon(true);
    if (currentState != State::Steal) TryAutoSteal();
    return;
  }
  if (!isReturning) {
    isReturning = true;
    returnTimer = 0;
    currentState = State::ReturnToBase;
    HeadHome();
  }
  returnTimer += Time::deltaTime();
  if (NavMeshAgent* a = agent.get(); a && a->hasPath() && SqrMagnitude(a->velocity()) >= fastCarrySpeedSqr) return;
  if (returnTimer > returnTimeout) {
    returnTimer = 0;
    isReturning = false;
    DeliverItem();
  }
}

void BaseGuardController::ReturnToBase() {
  NavMeshAgent* a = agent.get();
  if (!a || !a->isOnNavMesh()) return;
  if (carriedItem) {
    HeadHome();
    if (!a->pathPending() && a->remainingDistance() < kHomeArrival) {
      isReturning = false;
      DeliverItem();
      ResetCarryState();
      GoToNextPoint();
      currentState = State::Patrol;
    }
  } else {
    currentState = State::Patrol;
    GoToNextPoint();
  }
  ShowWeapon(!carriedItem);
}

void BaseGuardController::DeliverItem() {
  PickableObject* item = carriedItem.get();
  rr::HomeBaseZone* home = HomeBaseZone.get();
  if (!item || !home) return;

  const bool isOwner = home->ownerBehaviour.get() == this;
  if (isOwner && home->GetFreePointIndex() != -1) {
    item->baseOwner = this;
    home->HandlePlacement(this, home->transform(), true, true);
  } else {
    // No slot to take it: the item goes back where it came from, or down at the guard's feet.
    item->ForceReturnToBase();
    ReleaseInPlace(*item);
    SetCarryPose(false);
  }

  carriedItem.reset();
  if (NavMeshAgent* a = agent.get()) a->isStopped = false;
  currentState = State::Patrol;
  ShowWeapon(true);
  GoToNextPoint();
}

void BaseGuardController::ResetCarryState() {
  isReturning = false;
  carriedItem.reset();
  currentState = State::Patrol;
  if (NavMeshAgent* a = agent.get()) a->isStopped = false;
  ShowWeapon(true);
}

void BaseGuardController::ResetTargetIfBaseLocked() {
  rr::HomeBaseZone* base = TargetBaseZone.get();
  if (committedToTarget || !base || !base->IsBaseLocked) return;
  if (PickableObject* item = TargetObject.get()) {
    item->isBeingTargeted = false;
    TargetObject.reset();
    SetCarryPose(false);
  }
  TargetBaseZone.reset();
  currentState = State::Patrol;
  Resume();
  targetPlayer.reset();
  ShowWeapon(!carriedItem);
}

// ---- Reports from the own base ----

void BaseGuardController::OnTheftDetected(Transform& thief) {
  if (!AgentReady()) return;
  targetPlayer = &thief;
  currentState = State::Chase;
  agent->isStopped = false;
}

void BaseGuardController::OnUnauthorizedAccess(Transform& intruder) {
  if (&intruder == transform() || !AgentReady()) return;
  if (Transform* current = targetPlayer.get(); current && current->gameObject()->GetComponent<PlayerCharacterController>())
    return;
  targetPlayer = &intruder;
  currentState = State::Attack;
  agent->isStopped = false;
}

void BaseGuardController::OnIntruderExit(Transform& intruder) {
  if (targetPlayer.get() != &intruder || !AgentReady()) return;
  isAttacking = false;
  isReturning = false;
  agent->isStopped = false;
  if (Animator* a = anim.get()) a->SetFloat(Anim::MovementSpeed, 0);
  targetPlayer.reset();
  GoToNextPoint();
  currentState = State::Patrol;
}

void BaseGuardController::OnItemPlaced(int) { SetCarryPose(false); }

// ---- Being hit ----

void BaseGuardController::TakeHit(AttackType, const Vector3&, const Vector3& hitDir) {
  if (GameSfxManager* sfx = GameSfxManager::Instance.get()) sfx->Play(sfx->HitCry);
  Animator* a = anim.get();
  if (a && currentState == State::Attack) a->ResetTrigger(Anim::DoAttack);
  startY = transform()->position().y;
  currentState = State::Knockback;
  if (a) {
    a->SetFloat(Anim::HitTypeParam, NormalizeHitType(HitType::Light));
    a->SetTrigger(Anim::DoHit);
  }
  // A swing still running would set its own state at its end, in the middle of the slide.
  ++swingEpoch;
  ApplyKnockback(hitDir, knockbackForce, knockbackDuration);
  SetCarryPose(false);
  ForceDropItem();
}

void BaseGuardController::ApplyKnockback(const Vector3& hitForward, float force, float duration) {
  if (isKnockedBack) return;
  isKnockedBack = true;
  currentState = State::Knockback;
  // A hit while lying down starts over: the earlier stand-up wait would cut the new slide short.
  if (standUpRoutine) {
    StopCoroutine(standUpRoutine);
    standUpRoutine = {};
  }
  knockbackDir = Normalized(hitForward);
  knockbackSpeed = force;
  knockbackTimer = duration;
  verticalVelocity = kKnockbackLift;
  if (NavMeshAgent* a = agent.get()) {
    if (a->isOnNavMesh()) a->isStopped = true;
    a->SetEnabled(false);
  }
  if (Animator* an = anim.get()) {
    an->ResetTrigger(Anim::DoAttack);
    an->SetTrigger(Anim::DoHit);
  }
  SetMovementParameters(0, 0, 0);
}

// Driven by the flag rather than the state, so nothing that sets the state can stop a slide
// half way.
void BaseGuardController::FixedUpdate() {
  if (isKnockedBack) HandleKnockback();
}

void BaseGuardController::HandleKnockback() {
  const float dt = Time::fixedDeltaTime();
  knockbackTimer -= dt;
  verticalVelocity += Physics::gravity.y * dt;

  Rigidbody* body = rb.get();
  const Vector3 from = body ? body->position() : transform()->position();
  Vector3 slide = knockbackDir * knockbackSpeed * dt;
  slide.y = 0;
  // Solid walls stop the slide short of them.
  if (const float length = Magnitude(slide); knockbackBlockers != 0 && length > 1e-6f) {
    RaycastHit hit;
    if (Physics::SphereCast(from + Vec3::up * kKnockbackSweepHeight, kKnockbackSweepRadius, slide / length, hit, length,
                            knockbackBlockers, QueryTriggerInteraction::Ignore))
      slide *= std::max(0.0f, hit.distance - kWallGap) / length;
  }
  Vector3 next = from + slide + Vector3(0, verticalVelocity * dt, 0);
  next.y = startY;  // the slide keeps to the ground
  if (body)
    body->MovePosition(next);
  else
    transform()->SetPosition(next);

  if (knockbackTimer <= 0) {
    isKnockedBack = false;
    verticalVelocity = 0;
    knockbackSpeed = 0;
    currentState = State::StandUp;
    StandUp();
  }
}

void BaseGuardController::StandUp() {
  if (Animator* a = anim.get()) a->SetTrigger(Anim::StandUp);
  if (standUpRoutine) StopCoroutine(standUpRoutine);
  standUpRoutine = StartCoroutine(HandleStandUp());
}

Coroutine BaseGuardController::HandleStandUp() {
  co_await WaitForSeconds(standUpDelay);
  standUpRoutine = {};
  Resume();
  isKnockedBack = false;
  targetPlayer.reset();
  currentState = State::Patrol;
  ResetToPatrol();
}

void BaseGuardController::ForceDropItem() {
  PickableObject* item = carriedItem.get();
  if (!item) return;
  item->ForceReturnToBase();
  ReleaseInPlace(*item);
  carriedItem.reset();
  ShowWeapon(true);
}

}  // namespace rr
