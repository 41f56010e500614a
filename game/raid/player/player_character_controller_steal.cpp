// The player character's side of stealing and carrying: finding the nearest stealable item,
// the pick button, the three ways of taking an item, carrying, dropping on a hit, and the
// button that opens a locked enemy base after a rewarded video.
#include "game/raid/player/player_character_controller.h"

#include <utility>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admob_ads_manager.h"
#include "game/foundation/character_animation.h"
#include "game/foundation/pref_manager.h"
#include "game/raid/bases/base_slot_manager.h"
#include "game/raid/bases/home_base_zone.h"
#include "game/raid/combat/attack_collision_controller.h"
#include "game/raid/hud/ui_manager.h"
#include "game/raid/items/pickable_object.h"

namespace rr {

namespace {
constexpr float kStealCentreUp = 0.05f;
constexpr float kStealCentreForward = 0.06f;
constexpr float kHintSeconds = 2;
constexpr float kArrivedDistance = 0.2f;  // a bought item this close to its stand has arrived

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}
void SetShown(const Ref<Button>& button, bool shown) {
  if (Button* b = button.get()) b->gameObject()->SetActive(shown);
}

// The take button says what pressing it costs: nothing, a video, or the price in coins.
void LabelTakeButton(Button& button, const PickableObject& item) {
  Text* label = button.GetComponentInChildren<Text>(true);
  if (!label) return;
  switch (item.itemType) {
    case ItemAcquisitionType::Reward:
      if (label->text != "VIDEO") label->text = "VIDEO";
      break;
    case ItemAcquisitionType::Buy: {
      // Short enough for the string's inline buffer: no allocation per frame.
      std::string price = "BUY " + PrefManager::FormatCoins(item.data ? item.data->basePrice : 0);
      if (label->text != price) label->text = std::move(price);
      break;
    }
    default:
      if (label->text != "TAKE") label->text = "TAKE";
      break;
  }
}

// A bought item whose agent walks it to its slot is paid for: it is neither offered nor sold again.
bool IsWalkingHome(const PickableObject& item) {
  if (item.itemType != ItemAcquisitionType::Buy) return false;
  const auto* agent = item.GetComponent<NavMeshAgent>();
  return agent && agent->isActiveAndEnabled();
}
}  // namespace

// ---- Finding the nearest stealable item (each frame) ----

void PlayerCharacterController::DetectNearestStealable() {
  if (carriedItem) return;

  const Transform* body = transform();
  const Vector3 centre = body->position() + Vec3::up * kStealCentreUp + body->forward() * kStealCentreForward;
  Physics::OverlapSphere(centre, stealRange, stealCandidates, Physics::AllLayers);

  // Strictly inside the range; on equal distances the first found stays.
  PickableObject* nearest = nullptr;
  float nearestSqr = stealRange * stealRange;
  for (Collider* c : stealCandidates) {
    auto* item = c->GetComponent<PickableObject>();
    if (!item || item->isPickedUp || IsWalkingHome(*item)) continue;
    const float sqr = SqrMagnitude(item->transform()->position() - centre);
    if (sqr < nearestSqr) {
      nearest = item;
      nearestSqr = sqr;
    }
  }
  stealCandidates.clear();

  if (nearest == highlightedItem.get()) return;
  if (PickableObject* old = highlightedItem.get()) old->Highlight(false);
  highlightedItem = nearest;
  if (nearest) nearest->Highlight(true);
}

// Items of the player's own base are highlighted but not offered.
void PlayerCharacterController::HandleStealUI() {
  UiManager* ui = UiManager::Instance();
  if (!ui) return;
  PickableObject* item = highlightedItem.get();
  const bool offer = item && !carriedItem && KindOf(item->baseOwner.get()) != CharacterKind::Player;
  SetShown(ui->PickBtn, offer);
  if (offer && ui->PickBtn) LabelTakeButton(*ui->PickBtn, *item);
}

// ---- Taking the highlighted item ----

void PlayerCharacterController::OnStealButtonPressed() {
  PickableObject* target = highlightedItem.get();
  if (!target) return;

  switch (target->itemType) {
    case ItemAcquisitionType::Reward:
      RequestRewardedSteal();
      return;  // the buttons stay until the reward
    case ItemAcquisitionType::Buy:
      BuyItem(*target);
      break;
    default:
      TakeFreeItem();
      break;
  }
  HideTakeButtons();
}

// The reward takes whatever is highlighted when it arrives, which may be nothing.
void PlayerCharacterController::RequestRewardedSteal() {
  AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
  if (!ads) return;
  ads->ShowRewardedAd();
  AdmobAdsManager::NotifyReward = [self = Ref<PlayerCharacterController>(this)] {
    PlayerCharacterController* player = self.get();
    if (!player) return;
    player->FinalizeSteal(player->highlightedItem.get());
    player->HideTakeButtons();
  };
}

// The base is checked for a free slot before anything is charged: a full base sells nothing.
void PlayerCharacterController::BuyItem(PickableObject& item) {
  auto* agent = item.GetComponent<NavMeshAgent>();
  const std::int32_t price = item.data ? item.data->basePrice : 0;
  if (!agent || PrefManager::Coins() < price) {
    ShowHint(LowCashTxt());
    return;
  }
  if (IsWalkingHome(item)) return;

  HomeBaseZone* base = zone.get();
  const int slotIndex = base ? base->GetFreePointIndex() : -1;
  BaseSlotManager* slot = base ? base->SlotAt(slotIndex) : nullptr;
  if (!slot) return;

  PrefManager::AddCoins(-price, CoinCause::RotBought);
  PickableObject::RaiseOnAnyPicked(&item);

  base->SetOccupied(slotIndex, true);
  agent->SetEnabled(true);
  const Transform* stand = slot->ObjPos ? slot->ObjPos.get() : slot->transform();
  agent->SetDestination(stand->position());
  // The walk belongs to the item: a restart deactivates the player, and a paid item must still
  // arrive in its reserved slot.
  item.StartCoroutine(MoveToBaseAndSecure(agent, &item, slotIndex));
}

void PlayerCharacterController::TakeFreeItem() {
  if (Animator* anim = animator.get()) {
    anim->SetLayerWeight(CharacterAnimation::UpperBodyLayer, 1);
    anim->SetBool(CharacterAnimation::HandUp, true);
  }
  FinalizeSteal(highlightedItem.get());
}

void PlayerCharacterController::HideTakeButtons() {
  if (UiManager* ui = UiManager::Instance()) {
    SetShown(ui->PickBtn, false);
    SetShown(ui->BuyBtn, false);
  }
}

// A bought item walks to its slot by itself. Its arrival leaves whatever the player carries
// meanwhile alone, carrying pose included: securing it tells the owner an item was placed,
// which would otherwise lower the arms under the load.
Coroutine PlayerCharacterController::MoveToBaseAndSecure(Ref<NavMeshAgent> agent, Ref<PickableObject> item,
                                                          int slotIndex) {
  const Ref<PlayerCharacterController> self(this);
  while (agent && (agent->pathPending() || agent->remainingDistance() > kArrivedDistance)) co_await NextFrame();
  if (!self) co_return;
  NavMeshAgent* a = agent.get();
  PickableObject* arrived = item.get();
  HomeBaseZone* base = zone.get();
  BaseSlotManager* slot = base ? base->SlotAt(slotIndex) : nullptr;
  if (!a || !arrived || !slot) co_return;

  a->isStopped = true;
  a->SetEnabled(false);
  Animator* anim = animator.get();
  const bool keepPose = HasItem() && anim;
  const float carryWeight = keepPose ? anim->GetLayerWeight(CharacterAnimation::UpperBodyLayer) : 0;
  const bool handUp = keepPose && anim->GetBool(CharacterAnimation::HandUp);
  arrived->Secure(slot->transform(), base->GetOwnerInterface());
  slot->AssignObject(arrived);
  if (keepPose) {
    anim->SetLayerWeight(CharacterAnimation::UpperBodyLayer, carryWeight);
    anim->SetBool(CharacterAnimation::HandUp, handUp);
  }
}

Coroutine PlayerCharacterController::LowCashTxt() {
  UiManager* ui = UiManager::Instance();
  if (!ui) co_return;
  Ref<GameObject> hint = ui->LowCashTxt;
  SetShown(hint, true);
  co_await WaitForSeconds(kHintSeconds);
  SetShown(hint, false);
}

void PlayerCharacterController::FinalizeSteal(PickableObject* target) {
  if (!target) return;
  carriedItem = target;
  target->PickUp(carryPoint.get());
  if (AttackCollisionController* weapon = CurrentWeapon.get()) weapon->gameObject()->SetActive(false);
  if (PickableObject* shown = highlightedItem.get()) shown->Highlight(false);
  highlightedItem.reset();
  ShowHint(WaitForDropInput());
}

// Hints run on the HUD, so a restart, which deactivates the player for a moment, cannot leave one
// on screen for good.
void PlayerCharacterController::ShowHint(Coroutine hint) {
  if (UiManager* ui = UiManager::Instance()) ui->StartCoroutine(std::move(hint));
}

Coroutine PlayerCharacterController::WaitForDropInput() {
  UiManager* ui = UiManager::Instance();
  if (!ui) co_return;
  Ref<GameObject> hint = ui->BaseCampTxt;
  SetShown(hint, true);
  co_await WaitForSeconds(kHintSeconds);
  SetShown(hint, false);
}

// ---- Opening a locked enemy base ----

void PlayerCharacterController::OnTriggerStay(Collider& other) {
  auto* base = other.GetComponent<HomeBaseZone>();
  UiManager* ui = UiManager::Instance();
  if (!base || base == zone.get() || base == activeBaseZone.get() || !ui) return;
  Button* open = ui->BaseOpenBtn.get();
  if (!open || open->gameObject()->activeSelf()) return;

  activeBaseZone = base;
  if (!base->IsBaseLocked) {
    activeBaseZone.reset();
    return;
  }

  // Shown ready to press: a video that never played must not leave the button dead.
  open->interactable = true;
  open->gameObject()->SetActive(true);
  open->onClick.RemoveAllListeners();
  open->onClick.AddListener(this, [this, button = Ref<Button>(open), target = Ref<HomeBaseZone>(base)] {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (!ads) return;
    if (Button* b = button.get()) b->interactable = false;
    ads->ShowRewardedAd();
    AdmobAdsManager::NotifyReward = [self = Ref<PlayerCharacterController>(this), button, target] {
      if (HomeBaseZone* z = target.get()) z->SetLaserActive(false);
      if (Button* b = button.get()) {
        b->interactable = true;
        b->gameObject()->SetActive(false);
      }
      if (PlayerCharacterController* player = self.get()) player->activeBaseZone.reset();
    };
  });
}

void PlayerCharacterController::OnTriggerExit(Collider& other) {
  auto* base = other.GetComponent<HomeBaseZone>();
  UiManager* ui = UiManager::Instance();
  if (!base || !ui) return;
  if (base == activeBaseZone.get()) activeBaseZone.reset();
  SetShown(ui->BaseOpenBtn, false);
}

}  // namespace rr
