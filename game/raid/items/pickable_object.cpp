/*
 * Moves an item between a carrier and a base slot, and keeps its floating label placed, filled in
 * and turned. PickUp unlinks the item from its slot and parents it to the carrier; Secure parents
 * it to a slot and tells the owner; ForceReturnToBase chooses a slot and goes through Secure. The
 * link between item and slot is kept in three places, the item's CurrentSlot, the slot's
 * currentObject and the base's occupied flag, and they have to change together.
 */
#include "game/raid/items/pickable_object.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/foundation/i_character.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/items/store_item_ui.h"

namespace rr {

void PickableObject::Awake() {
  outline = GetComponentInChildren<Outline>(true);
  if (Outline* o = outline.get()) o->SetEnabled(false);
}

void PickableObject::Start() { PlaceLabel(); }

void PickableObject::Update() {
  FaceLabelAwayFromCamera();
  HideLabelWhileCarried();
}

void PickableObject::Highlight(bool enable) {
  if (Outline* o = outline.get()) o->SetEnabled(enable);
}

void PickableObject::RaiseOnAnyPicked(PickableObject* obj) {
  if (!OnAnyPicked.empty()) OnAnyPicked.Emit(obj);
}

void PickableObject::PickUp(Transform* carryPoint) {
  // Raised before anything changes, so listeners still see the item in its slot, with isPickedUp
  // not yet set by this call.
  RaiseOnAnyPicked(this);
  isPickedUp = true;

  if (BaseSlotManager* slot = CurrentSlot.get()) {
    slot->SetSlotActive(false);
    if (HomeBaseZone* base = slot->zone.get()) base->SetOccupied(slot->slotIndex, false);
    slot->currentObject.reset();
    CurrentSlot.reset();
  }

  transform()->SetParent(carryPoint, true);
  transform()->SetLocalPosition(Vec3::zero);
  Transform* pivot = pickupPivot.get();
  transform()->SetLocalRotation(pivot ? pivot->localRotation() : Quat::identity);

  SetColliderEnabled(false);
  Highlight(false);
}

// Sets neither CurrentSlot nor the slot's and base's records; the caller does that, as
// ForceReturnToBase shows. A null owner keeps the previous one, which is still notified.
void PickableObject::Secure(Transform* securePoint, IOwner* newOwner) {
  isPickedUp = false;
  transform()->SetParent(securePoint, true);
  transform()->SetLocalPosition(Vec3::zero);
  transform()->SetLocalRotation(Quat::identity);
  SetColliderEnabled(true);

  if (newOwner) baseOwner = newOwner;

  Highlight(false);
  if (IOwner* owner = baseOwner.get()) owner->OnItemPlaced(-1);
}

void PickableObject::ForceReturnToBase() {
  ICharacter* character = CharacterOf(baseOwner.get());
  HomeBaseZone* base = character ? character->GetOwnBase() : nullptr;
  // Without an owning character or a base nothing is changed, not even the flags.
  if (!base) return;

  int index = -1;
  // An item still linked to slot 2 goes back to 2 if that is free; if it is taken, or no slot is
  // linked, the base supplies an index.
  if (BaseSlotManager* former = CurrentSlot.get(); former && former->slotIndex != -1 && !base->IsOccupied(former->slotIndex))
    index = former->slotIndex;
  else
    index = base->GetFreePointIndex();
  if (BaseSlotManager* slot = base->SlotAt(index)) {
    CurrentSlot = slot;
    Secure(slot->transform(), base->GetOwnerInterface());
    slot->currentObject = this;
    base->SetOccupied(index, true);
  }
  isPickedUp = false;
  isBeingTargeted = false;
  SetColliderEnabled(true);
}

// The label floats one capsule height above the item, over the capsule's centre.
void PickableObject::PlaceLabel() {
  if (!dataItems) dataItems = GetComponentInChildren<StoreItemUI>(true);
  StoreItemUI* label = dataItems.get();
  if (!label) return;

  auto* capsule = GetComponent<CapsuleCollider>();
  if (!capsule) {
    Debug::LogWarning("No CapsuleCollider found on this object!", this);
    return;
  }
  const Transform* t = transform();
  // For an unrotated item at the origin with height 2 and centre (0, 1, 0) the label sits at y =
  // 3. The centre is rotated with the item, while the height is added along world up.
  label->transform()->SetPosition(t->position() + Vec3::up * capsule->height() + t->rotation() * capsule->center());
  UpdateUI();
}

void PickableObject::UpdateUI() {
  StoreItemUI* label = dataItems.get();
  if (!data || !label) return;
  if (Text* name = label->NameText.get()) name->text = data->itemName;
  if (Text* price = label->priceText.get()) price->text = PrefManager::FormatCoins(data->basePrice);
  if (Text* earning = label->earningText.get()) earning->text = "+" + PrefManager::FormatCoins(data->earningPerSecond) + "/s";
}

// Level with the ground and turned away from the camera, so the text reads the right way round.
void PickableObject::FaceLabelAwayFromCamera() {
  StoreItemUI* label = dataItems.get();
  Camera* cam = label ? Camera::main() : nullptr;
  if (!cam) return;
  // This runs from the camera to the item. With the camera at (0, 5, -10) and the item at the
  // origin it is (0, -5, 10), and the label looks along (0, 0, 10). Within 0.1 units horizontally
  // the direction is too short to be steady, so the last rotation stays.
  const Vector3 d = transform()->position() - cam->transform()->position();
  if (d.x * d.x + d.z * d.z > 0.01f) label->transform()->SetRotation(LookRotation(Vector3(d.x, 0, d.z)));
}

// A label carried by the player would float over its head, into the HUD at the top of the
// screen, and the player knows what it holds; loot a guard runs off with keeps its label, so the
// player sees what is being taken.
void PickableObject::HideLabelWhileCarried() {
  StoreItemUI* label = dataItems.get();
  Canvas* canvas = label ? label->GetComponent<Canvas>() : nullptr;
  if (!canvas) return;
  bool shown = !isPickedUp;
  // The kind is read from the root of the hierarchy, because the parent is only a carry point. A
  // carried item without a parent stays hidden.
  if (isPickedUp)
    if (const Transform* carrier = transform()->parent()) shown = KindOf(carrier->root()->gameObject()) == CharacterKind::Guard;
  // Runs every frame, so the canvas is touched only when the state changes.
  if (canvas->enabled() != shown) canvas->SetEnabled(shown);
}

void PickableObject::SetColliderEnabled(bool value) {
  if (auto* c = GetComponent<Collider>()) c->SetEnabled(value);
}

void PickableObject::Describe(Inspector& in) const {
  if (data) {
    in.BeginObject("data");
    data->Describe(in);
    in.EndObject();
  } else {
    in.Reference("data", nullptr);
  }
  in.Enum("itemType", ToString(itemType));
  in.Field("isPickedUp", isPickedUp);
  in.Field("isBeingTargeted", isBeingTargeted);
  in.Field("pickupPivot", pickupPivot);
  in.Field("baseOwner", baseOwner);
  in.Field("dataItems", dataItems);
  in.Field("CurrentSlot", CurrentSlot);
}

}  // namespace rr
