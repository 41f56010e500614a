#pragma once
// One placement slot of a base. A slot of the player's base with an item earns the item's
// earnings every second into a purse; the player collects it by stepping on the slot, where a
// sell button also offers half the item's price. Slots of guard bases hold items without
// earning. The slot's own collider is its trigger volume, enabled only while the slot is active.
#include <cstdint>

#include "engine/core/component.h"

namespace rr {

class Collider;
class HomeBaseZone;
class IOwner;
class PickableObject;
class Text;

class BaseSlotManager final : public Behaviour {
 public:
  Ref<PickableObject> currentObject;
  Ref<IOwner> baseOwner;         // set by the base; handed on to assigned items
  Ref<Transform> ObjPos;         // where an item stands; a bought item walks here
  Ref<Text> earningText;         // shows the purse
  bool isEarning = false;
  // A field, not a getter: the game's own name for the slot's sparkles object. Shown while the
  // slot is active; its local position starts the coin effect.
  Ref<GameObject> GetParticles;
  Ref<HomeBaseZone> zone;        // set by the base
  int slotIndex = -1;            // set by the base

  void Initialize(IOwner* ownerInterface, HomeBaseZone* parentZone, int index);
  // Puts an item into the slot; a slot not owned by a guard pays the placement bonus of a
  // tenth of the price (unless payBonus is false: a rot put back from the saved base) and
  // starts earning.
  void AssignObject(PickableObject* obj, bool payBonus = true);
  void CollectEarnings();
  // Pays half the price, destroys the item and frees the slot.
  void SellItem();
  void SetSlotActive(bool state);
  // "Cash: {generatedCash}".
  void UpdateUI();

  std::int32_t generatedCashValue() const { return generatedCash; }

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Describe(Inspector& in) const override;

 private:
  void Earn();
  void PlayerStepsOn();
  void PlayerStepsOff();
  void ShowSellButton();
  Vector3 CoinStart() const;
  bool OwnedByGuard() const;

  std::int32_t generatedCash = 0;
  float earnTimer = 0;
};

}  // namespace rr
