#pragma once
// One base on the raid map: a trigger volume with a row of slots, an owner (the player
// character or a guard), laser gates, and a lock countdown with its text and icons. The owner
// walking in with an item places it into the first free slot; anyone else walking in is an
// intruder. Only the player's base opens itself when its lock runs out.
//
// Invariant: occupied has one entry per slot, and placementPoints[i].slotIndex is i.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "game/foundation/i_owner.h"  // GetOwnerInterface reads it inline

namespace rr {

class BaseSlotManager;
class Collider;
class LaserBarrierController;
class PickableObject;
class Text;

class HomeBaseZone final : public Behaviour {
 public:
  std::vector<Ref<BaseSlotManager>> placementPoints;  // the slots, in index order
  std::vector<bool> occupied;                          // built at set-up: one per slot
  Ref<Behaviour> ownerBehaviour;                       // the owning character
  bool hasIntruderInside = false;
  Ref<Transform> BaseTargetPos;                        // where characters walk to when they head home
  std::vector<Ref<LaserBarrierController>> LaserGates;
  std::vector<Ref<PickableObject>> prePlacedObjects;   // scene-set: items that start in the base, slot by slot
  bool IsBaseLocked = false;
  Ref<Text> timerText;
  float remainingTime = 0;  // seconds of lock left
  float totalTime = 0;      // length of the current lock; upper bound of remainingTime
  Ref<GameObject> LockIcon;
  Ref<GameObject> UnlockIcon;

  // An actor (the player character or a guard) arrives: the owner places what it carries.
  void HandlePlacement(Behaviour* actor, Transform* actorTransform, bool isOwner, bool hasItem);
  // Lowest index whose occupied entry is false / true; -1 when none.
  int GetFreePointIndex() const;
  int GetLastPlacedIndex() const;
  // Lowest slot whose first child is obj's transform; -1 when none.
  int GetSlotIndexForObject(const PickableObject* obj) const;
  void SetLaserActive(bool isActive);
  // Shows the lock or unlock icon, and while locked the time as whole seconds ("12s"); an
  // unlocked base's text is empty.
  void UpdateTimerUI(float time, bool isLocked);
  void LockBase(float duration);
  void AddTime(float extra);
  // Credits the player owner (and plays the coin effect from the owner); nothing for a guard.
  void AddCoins(int amount);
  // Stores the new owner and its owner interface, and lets it through the gates (the slots
  // keep the owner they were given at set-up).
  void OnOwnerChanged(Behaviour* owner);
  IOwner* GetOwnerInterface() const { return ownerInterface.get(); }

  // Slot access with range checks: out of range reads as occupied and writes nothing.
  bool IsOccupied(int index) const;
  void SetOccupied(int index, bool value);
  BaseSlotManager* SlotAt(int index) const;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(Inspector& in) const override;

 private:
  void SetUp();
  GameObject* OwnerObject() const;
  void Arrive(Collider& other, bool entering);
  void PlaceItem(Behaviour* actor);
  void ResetGateCarving(Collider& other);
  void CountDownLock();
  void LockGates();
  void UnlockBase();
  void ShowLockIcons(bool locked);

  Ref<IOwner> ownerInterface;
  bool useGateCarving = true;
};

}  // namespace rr
