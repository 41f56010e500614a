/*
 * Keeps one item in a base slot and turns it into coins. HomeBaseZone calls Initialize and then
 * AssignObject; for a slot not owned by a guard that switches on isEarning, and Update then fills
 * generatedCash. The trigger callbacks lead to collecting, to the sell button and to ActiveSlot,
 * the game manager's reference to the slot the player stands on. SellItem takes the item out again
 * and reports the slot free to its zone.
 */
#include "game/raid/bases/base_slot_manager.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/foundation/character_animation.h"
#include "game/foundation/i_character.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/foundation/cash_coin_spawner.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/hud/vantorra_game_manager.h"
#include "game/raid/items/pickable_object.h"
#include "game/raid/player/player_character_controller.h"

namespace rr {

namespace {

std::int32_t PriceOf(const PickableObject& item) { return item.data ? item.data->basePrice : 0; }

void SetItemMoving(PickableObject& item, bool moving) {
  if (auto* anim = item.GetComponentInChildren<Animator>(true)) anim->SetBool(CharacterAnimation::ItemIsMove, moving);
}

bool IsPlayer(const Collider& other) { return other.GetComponent<PlayerCharacterController>() != nullptr; }

}  // namespace

// Must run before AssignObject, which reads baseOwner to tell guard slots from earning ones and
// passes it on to the item.
void BaseSlotManager::Initialize(IOwner* ownerInterface, HomeBaseZone* parentZone, int index) {
  baseOwner = ownerInterface;
  zone = parentZone;
  slotIndex = index;
}

bool BaseSlotManager::OwnedByGuard() const { return KindOf(baseOwner.get()) == CharacterKind::Guard; }

void BaseSlotManager::AssignObject(PickableObject* obj, bool payBonus) {
  if (!obj) return;

  currentObject = obj;
  obj->baseOwner = baseOwner;
  obj->transform()->SetParent(transform(), true);
  if (Transform* pos = ObjPos.get()) obj->transform()->SetPositionAndRotation(pos->position(), pos->rotation());

  generatedCash = 0;
  UpdateUI();

  obj->itemType = ItemAcquisitionType::Free;
  obj->gameObject()->SetActive(true);
  obj->CurrentSlot = this;
  SetItemMoving(*obj, false);

  if (OwnedByGuard()) return;
  // Whole-number division drops the rest: a price of 259 pays 25, and one below 10 pays 0.
  if (obj->data && payBonus) PrefManager::AddCoins(obj->data->basePrice / 10, CoinCause::PlacementBonus);
  SetSlotActive(true);
}

// ---- Earning ----

void BaseSlotManager::Update() { Earn(); }

// One coin step per whole second; what runs over the second is dropped.
void BaseSlotManager::Earn() {
  PickableObject* item = currentObject.get();
  if (!isEarning || !item) return;
  earnTimer += Time::deltaTime();
  if (earnTimer < 1.0f) return;
  // A frame that takes the timer from 0.9 to 1.3 pays one step and restarts at 0, not at 0.3.
  earnTimer = 0;
  generatedCash = Mathf::SaturatingAdd(generatedCash, item->data ? item->data->earningPerSecond : 1);
  UpdateUI();
}

void BaseSlotManager::UpdateUI() {
  if (Text* text = earningText.get()) text->text = "Cash: " + std::to_string(generatedCash);
}

void BaseSlotManager::CollectEarnings() {
  if (generatedCash <= 0) return;
  PrefManager::AddCoins(generatedCash, CoinCause::PurseCollected);
  if (CashCoinSpawner* coins = CashCoinSpawner::Instance()) coins->StartSpawning(CoinStart(), generatedCash);
  // Emptied once the credit and the coin effect have both used the amount, so stepping on again
  // pays nothing until Earn adds more.
  generatedCash = 0;
  UpdateUI();
}

// ---- Standing on the slot ----

void BaseSlotManager::OnTriggerEnter(Collider& other) {
  // PlayerStepsOn dereferences currentObject, so an empty slot has to be ruled out here.
  if (IsPlayer(other) && currentObject) PlayerStepsOn();
}

void BaseSlotManager::OnTriggerExit(Collider& other) {
  if (IsPlayer(other)) PlayerStepsOff();
}

void BaseSlotManager::PlayerStepsOn() {
  if (generatedCash > 0) CollectEarnings();
  if (VantorraGameManager* game = VantorraGameManager::Instance()) game->ActiveSlot = this;
  ShowSellButton();
  // Visual only: nothing is credited for stepping on.
  if (CashCoinSpawner* coins = CashCoinSpawner::Instance()) coins->StartSpawning(CoinStart(), PriceOf(*currentObject));
}

void BaseSlotManager::PlayerStepsOff() {
  VantorraGameManager* game = VantorraGameManager::Instance();
  // When the player crosses onto a neighbouring slot, that slot may have registered before this
  // exit arrives; the check keeps its ActiveSlot entry and sell button from being wiped.
  if (!game || game->ActiveSlot.get() != this) return;
  game->ActiveSlot.reset();
  if (UiManager* ui = UiManager::Instance(); ui && ui->SellBtn) ui->SellBtn->gameObject()->SetActive(false);
}

// The label uses the same halving as SellItem, so the two must change together: a price of 125 is
// offered and paid as 62.
void BaseSlotManager::ShowSellButton() {
  UiManager* ui = UiManager::Instance();
  Button* sell = ui ? ui->SellBtn.get() : nullptr;
  if (!sell) return;
  sell->gameObject()->SetActive(true);
  if (Text* label = sell->GetComponentInChildren<Text>(true))
    label->text = "Sell (" + PrefManager::FormatCoins(PriceOf(*currentObject) / 2) + ")";
}

Vector3 BaseSlotManager::CoinStart() const {
  GameObject* particles = GetParticles.get();
  return particles ? particles->transform()->localPosition() : Vec3::zero;
}

// ---- Selling ----

void BaseSlotManager::SellItem() {
  PickableObject* item = currentObject.get();
  if (!item) return;

  // Worked out while the item still exists, as the price is read through it.
  const std::int32_t sale = PriceOf(*item) / 2;
  PrefManager::AddCoins(sale, CoinCause::Sale);
  // Seen and heard: the coins fly from the slot to the counter with their chime.
  if (CashCoinSpawner* coins = CashCoinSpawner::Instance()) coins->StartSpawning(CoinStart(), sale);

  // Coins earned since the last collection go with the item and are not credited.
  generatedCash = 0;
  UpdateUI();

  Destroy(item->gameObject());
  currentObject.reset();
  // The slot counts as free again for the next placement.
  if (HomeBaseZone* base = zone.get()) base->SetOccupied(slotIndex, false);

  if (UiManager* ui = UiManager::Instance(); ui && ui->SellBtn) ui->SellBtn->gameObject()->SetActive(false);
  // Cleared here because SetSlotActive turns the trigger volume off next; should an exit still
  // arrive, PlayerStepsOff finds no match and does nothing.
  if (VantorraGameManager* game = VantorraGameManager::Instance()) game->ActiveSlot.reset();

  SetSlotActive(false);
}

// Earning, trigger volume, purse text and sparkles switch together, so an emptied slot neither
// earns nor reacts to the player.
void BaseSlotManager::SetSlotActive(bool state) {
  isEarning = state;
  if (auto* volume = GetComponent<Collider>()) volume->SetEnabled(state);
  if (Text* text = earningText.get()) text->gameObject()->SetActive(state);
  if (GameObject* particles = GetParticles.get()) particles->SetActive(state);
}

void BaseSlotManager::Describe(Inspector& in) const {
  in.Field("currentObject", currentObject);
  in.Field("baseOwner", baseOwner);
  in.Field("ObjPos", ObjPos);
  in.Field("earningText", earningText);
  in.Field("generatedCash", generatedCash);
  in.Field("isEarning", isEarning);
  in.Field("earnTimer", earnTimer);
  in.Field("GetParticles", GetParticles);
  in.Field("zone", zone);
  in.Field("slotIndex", slotIndex);
}

}  // namespace rr
