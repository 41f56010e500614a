/*
 * Manages a base's slots, owner, gates and lock. SetUp links owner, slots and gates. Later,
 * characters reaching Arrive are sorted into the owner, whose carried item goes through
 * HandlePlacement and PlaceItem into a free slot, and intruders, who raise the alarm if a guard
 * owns the base. The occupied list runs parallel to placementPoints and decides which slot is
 * free. Separately, Update counts the lock down and pushes IsBaseLocked and the time to gates and
 * timer, so changes to those fields show on the next frame.
 */
#include "game/raid/bases/home_base_zone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/foundation/character_animation.h"
#include "game/foundation/i_character.h"
#include "game/foundation/i_owner.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/guards/base_guard_controller.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace {

PlayerCharacterController* PlayerOf(const GameObject* g) {
  return g ? g->GetComponent<PlayerCharacterController>() : nullptr;
}
BaseGuardController* GuardOf(const GameObject* g) { return g ? g->GetComponent<BaseGuardController>() : nullptr; }

// The character behind a collider: its PlayerCharacterController, else its guard.
Behaviour* ActorOf(const Collider& other) {
  if (auto* player = PlayerOf(other.gameObject())) return player;
  return GuardOf(other.gameObject());
}

PickableObject* CarriedItemOf(Behaviour* actor) {
  if (auto* player = dynamic_cast<PlayerCharacterController*>(actor)) return player->GetCarriedItem();
  if (auto* guard = dynamic_cast<BaseGuardController*>(actor)) return guard->GetCarriedItem();
  return nullptr;
}

void ClearCarriedItemOf(Behaviour* actor) {
  if (auto* player = dynamic_cast<PlayerCharacterController*>(actor))
    player->ClearCarriedItem();
  else if (auto* guard = dynamic_cast<BaseGuardController*>(actor))
    guard->ClearCarriedItem();
}

void PlayCoins(const Vector3& from, int amount) {
  if (CashCoinSpawner* coins = CashCoinSpawner::Instance()) coins->StartSpawning(from, amount);
}

}  // namespace

// ---- Set-up ----

void HomeBaseZone::Awake() { SetUp(); }

void HomeBaseZone::SetUp() {
  // Sized first, because the loop over pre-placed items writes to it by slot index.
  occupied.assign(placementPoints.size(), false);
  ownerInterface = dynamic_cast<IOwner*>(ownerBehaviour.get());

  GameObject* ownerObject = OwnerObject();
  if (BaseGuardController* guard = GuardOf(ownerObject)) guard->HomeBaseZone = this;
  if (PlayerCharacterController* player = PlayerOf(ownerObject)) {
    player->zone = this;
    // ownerBehaviour may name another component on the player's object; from here on both
    // references point at the controller itself.
    ownerBehaviour = player;
    ownerInterface = player;
  }

  // Slots learn their owner before any item is assigned, since AssignObject uses it to choose
  // between earning and mere holding.
  for (std::size_t i = 0; i < placementPoints.size(); ++i)
    if (BaseSlotManager* slot = placementPoints[i].get()) slot->Initialize(ownerInterface.get(), this, static_cast<int>(i));

  // Extra pre-placed items beyond the last slot are left where the scene put them.
  for (std::size_t j = 0; j < prePlacedObjects.size() && j < placementPoints.size(); ++j) {
    PickableObject* item = prePlacedObjects[j].get();
    BaseSlotManager* slot = placementPoints[j].get();
    // Item j belongs to slot j; a gap on either side leaves that slot free.
    if (!item || !slot) continue;
    item->Secure(slot->transform(), ownerInterface.get());
    slot->AssignObject(item);
    occupied[j] = true;
  }

  for (const auto& g : LaserGates)
    if (LaserBarrierController* gate = g.get()) gate->Intialize(ownerBehaviour.get());

  if (PlayerOf(ownerObject)) SetLaserActive(false);
}

GameObject* HomeBaseZone::OwnerObject() const { return ownerBehaviour ? ownerBehaviour->gameObject() : nullptr; }

// The gates take the new owner too: a character made current by a swap must pass its own
// base's gates like the one it replaced.
void HomeBaseZone::OnOwnerChanged(Behaviour* owner) {
  ownerBehaviour = owner;
  ownerInterface = dynamic_cast<IOwner*>(owner);
  if (!owner) return;
  for (const auto& g : LaserGates)
    if (LaserBarrierController* gate = g.get(); gate && gate->ownerBehaviour.get() != owner) gate->Intialize(owner);
}

// ---- Arrival and departure ----

void HomeBaseZone::OnTriggerEnter(Collider& other) { Arrive(other, true); }
// An owner who stays can still place an item once a slot becomes free, and an intruder who stays
// keeps hasIntruderInside set without raising the alarm again.
void HomeBaseZone::OnTriggerStay(Collider& other) { Arrive(other, false); }

void HomeBaseZone::Arrive(Collider& other, bool entering) {
  Behaviour* owner = ownerBehaviour.get();
  if (!owner) return;
  Behaviour* actor = ActorOf(other);
  if (!actor) return;

  // Objects are compared rather than components, as ownerBehaviour can be a different component on
  // the same object as the actor.
  if (actor->gameObject() != owner->gameObject()) {
    hasIntruderInside = true;
    if (BaseGuardController* guard = GuardOf(owner->gameObject()); guard && entering) guard->OnTheftDetected(*actor->transform());
    return;
  }

  HandlePlacement(actor, actor->transform(), true, CarriedItemOf(actor) != nullptr);
  if (auto* player = dynamic_cast<PlayerCharacterController*>(actor)) {
    player->PlayerInBase = true;
    if (AttackCollisionController* weapon = player->CurrentWeapon.get()) weapon->gameObject()->SetActive(true);
  }
}

void HomeBaseZone::HandlePlacement(Behaviour* actor, Transform* actorTransform, bool isOwner, bool hasItem) {
  // At a guard's base an intruder triggers both calls: the general notice through IOwner and the
  // guard's own theft alarm.
  if (!isOwner) {
    if (IOwner* owner = ownerInterface.get(); owner && actorTransform) owner->OnUnauthorizedAccess(*actorTransform);
    if (BaseGuardController* guard = GuardOf(OwnerObject())) {
      hasIntruderInside = true;
      if (actorTransform) guard->OnTheftDetected(*actorTransform);
    }
    return;
  }
  if (!hasItem) return;
  PlaceItem(actor);
  if (IOwner* owner = ownerInterface.get()) owner->OnItemPlaced(GetLastPlacedIndex());
}

void HomeBaseZone::PlaceItem(Behaviour* actor) {
  PickableObject* item = CarriedItemOf(actor);
  if (!item) return;
  const int i = GetFreePointIndex();
  // No free point gives -1, which SlotAt turns into null, so nothing has been changed yet when the
  // method returns.
  BaseSlotManager* slot = SlotAt(i);
  if (!slot) return;  // a full base: the actor keeps carrying the item

  item->Secure(slot->transform(), ownerInterface.get());
  occupied[i] = true;
  // Refreshes the owner the slot got in SetUp, which OnOwnerChanged does not touch, before
  // AssignObject reads it.
  slot->baseOwner = ownerInterface;
  // For an item priced 500 this pays the player a bonus of 50, though the coin effect below is
  // given 500.
  slot->AssignObject(item);

  ClearCarriedItemOf(actor);
  // Visual only: the coins for a placement are the slot's bonus.
  if (dynamic_cast<PlayerCharacterController*>(actor))
    PlayCoins(item->transform()->position(), item->data ? item->data->basePrice : 0);

  if (auto* anim = item->GetComponentInChildren<Animator>(true)) anim->SetBool(CharacterAnimation::ItemIsMove, false);
}

void HomeBaseZone::OnTriggerExit(Collider& other) {
  if (useGateCarving) ResetGateCarving(other);

  // Any collider that leaves clears the flag; an intruder still inside sets it again on the next
  // OnTriggerStay.
  hasIntruderInside = false;
  Behaviour* owner = ownerBehaviour.get();
  if (!owner) return;
  BaseGuardController* ownerGuard = GuardOf(owner->gameObject());

  // A player leaving its own base meets no guard as owner and just loses PlayerInBase; leaving a
  // guard's base also tells that guard.
  if (PlayerCharacterController* player = PlayerOf(other.gameObject())) {
    if (ownerGuard) ownerGuard->OnIntruderExit(*player->transform());
    player->PlayerInBase = false;
  } else if (BaseGuardController* guard = GuardOf(other.gameObject()); guard && ownerGuard) {
    ownerGuard->OnIntruderExit(*other.gameObject()->transform());
  }
}

// A character that walked through an open gate may have left its carving off; put each gate's
// obstacle back to what the gate shows.
void HomeBaseZone::ResetGateCarving(Collider& other) {
  GameObject* ownerObject = OwnerObject();
  const bool isOwner = ownerObject && other.gameObject() == ownerObject;
  const bool playerAtGuardBase = GuardOf(ownerObject) && PlayerOf(other.gameObject());
  const bool guardAtPlayerBase = PlayerOf(ownerObject) && GuardOf(other.gameObject());
  // Only the owner, a player at a guard's base or a guard at the player's base gets past this; a
  // guard visiting another guard's base changes nothing.
  if (!isOwner && !playerAtGuardBase && !guardAtPlayerBase) return;
  for (const auto& g : LaserGates)
    if (LaserBarrierController* gate = g.get())
      if (NavMeshObstacle* obstacle = gate->navObstacle.get()) obstacle->carving = gate->isActive;
}

// ---- Slots ----

int HomeBaseZone::GetFreePointIndex() const {
  // The lowest free index wins, so a slot emptied by a sale is refilled before later ones.
  for (std::size_t i = 0; i < occupied.size(); ++i)
    if (!occupied[i]) return static_cast<int>(i);
  return -1;
}

int HomeBaseZone::GetLastPlacedIndex() const {
  for (std::size_t i = 0; i < occupied.size(); ++i)
    if (occupied[i]) return static_cast<int>(i);
  return -1;
}

int HomeBaseZone::GetSlotIndexForObject(const PickableObject* obj) const {
  if (!obj) return -1;
  // Compares with the slot's first child only, relying on AssignObject having parented the item to
  // the slot; an item further down the child list is not found.
  for (std::size_t i = 0; i < placementPoints.size(); ++i) {
    const BaseSlotManager* slot = placementPoints[i].get();
    if (slot && slot->transform()->childCount() > 0 && slot->transform()->GetChild(0) == obj->transform())
      return static_cast<int>(i);
  }
  return -1;
}

bool HomeBaseZone::IsOccupied(int index) const {
  // An index out of range counts as taken, so a caller looking for room is not sent to a slot that
  // does not exist.
  return index < 0 || index >= static_cast<int>(occupied.size()) || occupied[index];
}

void HomeBaseZone::SetOccupied(int index, bool value) {
  if (index >= 0 && index < static_cast<int>(occupied.size())) occupied[index] = value;
}

BaseSlotManager* HomeBaseZone::SlotAt(int index) const {
  if (index < 0 || index >= static_cast<int>(placementPoints.size())) return nullptr;
  return placementPoints[index].get();
}

// ---- Lock ----

void HomeBaseZone::Update() { CountDownLock(); }

// A guard base runs down to 0 and stays locked until the base rotation opens it; only the
// player's base opens itself.
void HomeBaseZone::CountDownLock() {
  // At a guard's base the last step may take remainingTime below 0; the clamp further down brings
  // it back to 0, and this branch then stays out until time is added.
  if (IsBaseLocked && remainingTime > 0) {
    remainingTime -= Time::deltaTime();
    if (remainingTime <= 0 && PlayerOf(OwnerObject())) {
      remainingTime = 0;
      UnlockBase();
    }
  }
  SetLaserActive(IsBaseLocked);
  // std::clamp needs an upper bound no lower than its lower one, hence the inner max for a
  // negative totalTime.
  remainingTime = std::clamp(remainingTime, 0.0f, std::max(totalTime, 0.0f));
  UpdateTimerUI(remainingTime, IsBaseLocked);
}

void HomeBaseZone::SetLaserActive(bool isActive) {
  // The flag follows the gates, so callers that switch the gates need not set it themselves.
  IsBaseLocked = isActive;
  for (const auto& g : LaserGates)
    if (LaserBarrierController* gate = g.get()) gate->SetLaserActive(isActive);
}

// The time says how long a lock lasts, so an open base shows its icon and no time.
void HomeBaseZone::UpdateTimerUI(float time, bool isLocked) {
  Text* text = timerText.get();
  if (!text) return;
  ShowLockIcons(isLocked);
  char buffer[32] = "";
  // std::round takes halves away from zero, so 2.5 shows "3s"; the format alone would round to
  // even and show "2s".
  if (isLocked) std::snprintf(buffer, sizeof buffer, "%.0fs", static_cast<double>(std::round(time)));
  // 59.4 and 58.6 both give "59s", so the text is written only when the shown second changes.
  if (text->text != buffer) text->text = buffer;
}

void HomeBaseZone::LockBase(float duration) {
  remainingTime += duration;
  totalTime = duration;
  LockGates();
}

void HomeBaseZone::AddTime(float extra) {
  remainingTime += extra;
  // From 8 of 10 seconds, 5 more give 13, and totalTime follows to 13; left at 10, it would make
  // CountDownLock cut the time back on the next frame.
  totalTime = std::max(totalTime, remainingTime);
  LockGates();
}

void HomeBaseZone::LockGates() {
  SetLaserActive(true);
  ShowLockIcons(true);
}

void HomeBaseZone::UnlockBase() {
  SetLaserActive(false);
  ShowLockIcons(false);
}

void HomeBaseZone::ShowLockIcons(bool locked) {
  if (GameObject* icon = LockIcon.get()) icon->SetActive(locked);
  if (GameObject* icon = UnlockIcon.get()) icon->SetActive(!locked);
}

// ---- Coins ----

void HomeBaseZone::AddCoins(int amount) {
  // Only a base owned by the player is credited; at a guard's base the amount is ignored.
  PlayerCharacterController* player = PlayerOf(OwnerObject());
  if (!player) return;
  PrefManager::AddCoins(amount, CoinCause::BaseCredit);
  PlayCoins(player->transform()->position(), amount);
}

void HomeBaseZone::Describe(Inspector& in) const {
  in.BeginArray("placementPoints");
  for (const auto& s : placementPoints) in.Field("", s);
  in.EndArray();
  in.BeginArray("occupied");
  for (bool o : occupied) in.Field("", o);
  in.EndArray();
  in.Field("ownerBehaviour", ownerBehaviour);
  in.Field("ownerInterface", ownerInterface);
  in.Field("hasIntruderInside", hasIntruderInside);
  in.Field("BaseTargetPos", BaseTargetPos);
  in.BeginArray("LaserGates");
  for (const auto& g : LaserGates) in.Field("", g);
  in.EndArray();
  in.BeginArray("prePlacedObjects");
  for (const auto& p : prePlacedObjects) in.Field("", p);
  in.EndArray();
  in.Field("IsBaseLocked", IsBaseLocked);
  in.Field("timerText", timerText);
  in.Field("remainingTime", remainingTime);
  in.Field("totalTime", totalTime);
  in.Field("LockIcon", LockIcon);
  in.Field("UnlockIcon", UnlockIcon);
  in.Field("useGateCarving", useGateCarving);
}

}  // namespace rr
