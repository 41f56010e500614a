#pragma once
// A stealable item ("rot"). It lies free or stands in a store, is carried (a child of the
// carrier's carry point, collider off), or is secured in a slot (a child of the slot, collider
// on). Only selling destroys one. Its kind, label and owner decide how it is taken and where a
// dropped item goes back to.
#include <memory>

#include "engine/core/component.h"
#include "game/foundation/gameplay_enums.h"
#include "engine/core/signal.h"
#include "game/raid/items/lootable_item_data.h"

namespace rr {

class BaseSlotManager;
class IOwner;
class Outline;
class StoreItemUI;

class PickableObject final : public Behaviour {
 public:
  std::shared_ptr<const LootableItemData> data;              // the item's kind; may be missing
  ItemAcquisitionType itemType = ItemAcquisitionType::Reward;  // Free once a slot takes it
  bool isPickedUp = false;                                    // a character carries it
  bool isBeingTargeted = false;                               // a guard has chosen it to steal
  Ref<Transform> pickupPivot;  // its local rotation is the item's while carried
  Ref<IOwner> baseOwner;       // owner of the base the item belongs to
  // Raised whenever any item is picked up or bought.
  static inline Signal<PickableObject*> OnAnyPicked;
  Ref<StoreItemUI> dataItems;  // the floating label; found on the item or below when not set
  Ref<BaseSlotManager> CurrentSlot;

  void Highlight(bool enable);
  // Attaches the item to a carrier, freeing the slot it stood in.
  void PickUp(Transform* carryPoint);
  // Puts the item into a slot; a given owner becomes its owner, who hears OnItemPlaced.
  void Secure(Transform* securePoint, IOwner* newOwner);
  // Sends a dropped item back to its owner's base, or releases it in place when that base is full.
  void ForceReturnToBase();
  static void RaiseOnAnyPicked(PickableObject* obj);
  // Name, price and earnings into the label (needs both data and the label).
  void UpdateUI();

  void Awake() override;
  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  void PlaceLabel();
  void FaceLabelAwayFromCamera();
  void HideLabelWhileCarried();
  void SetColliderEnabled(bool value);

  Ref<Outline> outline;
};

}  // namespace rr
