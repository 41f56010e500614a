/*
 * Drives one worker's visit as a chain of walks. Start draws the goods and gives the first walk
 * order, and Update notices each arrival and reacts to the place stored in CurrentTargetPos: jail
 * at the prison point, the pay desk at the pay point, otherwise just idling. LetPass and
 * PerformPoliceRaid take the player's decision and lead to the last walk, after which EndVisit
 * sets visitEnded_ and destroys the worker. The hub and its managers are looked up at each use,
 * and a step whose manager is absent is skipped.
 */
#include "game/checkpoint/worker_inventory.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/checkpoint/camera_controller.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/main_ui_manager.h"
#include "game/checkpoint/police_raid_manager.h"
#include "game/checkpoint/prison_manager.h"
#include "game/checkpoint/prisoner_ai.h"
#include "game/checkpoint/salary_ui_manager.h"
#include "game/checkpoint/sound_manager.h"
#include "game/checkpoint/trust_meter_manager.h"
#include "game/checkpoint/worker_item.h"
#include "game/checkpoint/worker_spawner.h"
#include "game/foundation/pref_keys.h"

namespace rr::checkpoint {

namespace {

// Null while there is no hub. The lookups below pass that null on, so callers test one pointer
// instead of the whole chain.
GameManager* Hub() { return GameManager::Instance(); }
MainUIManager* Hud() {
  GameManager* hub = Hub();
  return hub ? hub->uiManager.get() : nullptr;
}
SalaryUIManager* Keypad() {
  GameManager* hub = Hub();
  return hub ? hub->salaryUIManager.get() : nullptr;
}
CameraController* SceneCamera() {
  GameManager* hub = Hub();
  return hub ? hub->cameraController.get() : nullptr;
}

void PlayButtonClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundAtSpecificPos(sound->ButtonClickSound);
}

void Offer(const Ref<Button>& button) {
  if (Button* b = button.get()) {
    b->interactable = true;
    b->attentionAnimation = true;
  }
}

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}

// An empty reference counts as not stolen, so the callers need no null check of their own.
bool IsStolen(const Ref<WorkerItem>& item) { return item && item->ItemType == ItemType::Stolen; }

}  // namespace

// ---- Places and walking ----

void WorkerInventory::SetPlaces(WorkerInventory* workerInventory) {
  if (!workerInventory) return;
  // The spawner link has to be set before this call. Without it the places keep their old values
  // and only the hub entry below changes.
  if (WorkerSpawner* s = workerInventory->spawner.get()) {
    workerInventory->scannerDestination = s->scannerDestination;
    workerInventory->exitDestination = s->exitDestination;
    workerInventory->PayDestination = s->PayDestination;
    workerInventory->ShowerDestination = s->ShowerDestination;
    workerInventory->storeDestination = s->storeZone;
  }
  if (GameManager* hub = Hub()) hub->CurrentWorker = workerInventory;
}

void WorkerInventory::MovetoTarget(Transform* TargetPos, std::string_view AnimationType) {
  // Fetched here if still unset, so an order given before Start has run also reaches the agent.
  if (!agent) agent = GetComponent<NavMeshAgent>();
  NavMeshAgent* mover = agent.get();
  // A null target leaves the destination, the facing and CurrentTargetPos alone. Update relies on
  // this to switch to the idle animation without losing the place just reached.
  if (TargetPos) {
    const Vector3 target = TargetPos->position();
    if (mover) mover->SetDestination(target);
    Vector3 facing = target - transform()->position();
    // Height is dropped so the worker turns without tilting: from (0, 0, 0) to (3, 2, 4) it faces
    // along (3, 0, 4).
    facing.y = 0;
    transform()->SetForward(facing);
    CurrentTargetPos = TargetPos;
    if (mover) {
      // Needed for every new walk: Update stops the agent on arrival, and Arrived() ignores a
      // stopped agent, so without this the next arrival would go unnoticed.
      mover->isStopped = false;
      mover->updateRotation = true;
    }
  }
  if (AnimationType.empty()) return;
  GameObject* body = mover ? mover->gameObject() : gameObject();
  if (auto* animator = body->GetComponent<Animator>()) animator->Play(AnimationType);
}

// ---- Start: the goods ----

void WorkerInventory::Start() {
  agent = GetComponent<NavMeshAgent>();
  // The draw comes before the walk order because it picks the destination: the store with goods,
  // straight to the pay point without. The places must already be filled in by SetPlaces.
  const Prefab* goods = DrawGoods();
  MovetoTarget(goods ? storeDestination.get() : PayDestination.get(), WalkState);
  if (goods) SpawnItemVisual(*goods);
}

const Prefab* WorkerInventory::DrawGoods() {
  GameManager* hub = Hub();
  if (!hub) return nullptr;
  // One number decides among three outcomes by cumulative limits: 0.3 gives honest goods, 0.6
  // stolen goods and 0.9 none. An empty template list also returns null, so its share adds to the
  // empty-handed workers.
  const float u = Random::value();
  if (u < HonestShare) return GetRandomNonRepeatingItem(hub->LegitWorkerItems, lastLegitItem);
  if (u < StolenShareEnd) return GetRandomNonRepeatingItem(hub->StolenWorkerItems, lastStolenItem);
  return nullptr;
}

// The result points into items, so it holds only as long as that vector is not changed.
const Prefab* WorkerInventory::GetRandomNonRepeatingItem(const std::vector<Prefab>& items, std::string& lastItem) {
  if (items.empty()) return nullptr;
  if (items.size() == 1) return &items[0];
  const int count = static_cast<int>(items.size());
  int index = 0;
  // Redraws while the name equals the last one, but at most ten times, so a list whose entries all
  // share one name still ends. With two differently named templates a repeat needs ten equal draws
  // in a row, a chance of 1 in 1024.
  for (int draw = 0; draw < MaxRedraws; ++draw) {
    index = Random::Range(0, count);
    if (items[index].name != lastItem) break;
  }
  lastItem = items[index].name;
  return &items[index];
}

// The copy sits in the hand, fitted to it. Without a hand slot it rides on the worker
// unfitted, so the store and the scanner still see the goods.
void WorkerInventory::SpawnItemVisual(const Prefab& goods) {
  Transform* slot = handSlot.get();
  GameObject* copy = Instantiate(goods, slot ? slot : transform());
  if (!copy) return;
  // The pay point, the thief test and the way out all read this reference. A copy without a
  // WorkerItem on its root would therefore be treated as empty hands.
  carriedItem = copy->GetComponent<WorkerItem>();
  if (slot) ScaleToFit(*copy->transform(), *slot);
}

Bounds WorkerInventory::GetBounds(const Transform& t) {
  bool any = false;
  Bounds box;
  auto add = [&](const Bounds& b) {
    // The first box replaces the default one instead of being merged with it; otherwise the
    // default box would count as part of the object.
    if (any) {
      box.Encapsulate(b);
    } else {
      box = b;
      any = true;
    }
  };
  const GameObject* g = t.gameObject();
  for (const MeshRenderer* r : g->GetComponentsInChildren<MeshRenderer>()) add(r->bounds());
  for (const SpriteRenderer* r : g->GetComponentsInChildren<SpriteRenderer>()) add(r->bounds());
  return any ? box : Bounds(t.position(), Vec3::zero);
}

void WorkerInventory::ScaleToFit(Transform& item, Transform& container) {
  const Vector3 itemSize = GetBounds(item).size();
  const Vector3 containerSize = GetBounds(container).size();
  float ratio = std::numeric_limits<float>::infinity();
  // Takes the smallest ratio so that no axis outgrows the container. An item of 0.2 × 0.4 × 0.5
  // against 0.6 × 0.6 × 0.6 gives 3, 1.5 and 1.2, so the scale is multiplied by 1.2 × 0.95 = 1.14.
  for (int axis = 0; axis < 3; ++axis)
    if (itemSize[axis] > 0 && std::isfinite(itemSize[axis])) ratio = std::min(ratio, containerSize[axis] / itemSize[axis]);
  // Still infinite when the item has no size on any axis, for instance without renderers; its
  // scale is then left as it is.
  if (!std::isfinite(ratio)) return;
  // Multiplies the present scale rather than replacing it, because the measured size already
  // includes that scale.
  item.SetLocalScale(item.localScale() * (ratio * HandFitMargin));
}

// ---- The arrival check ----

bool WorkerInventory::Arrived() const {
  // The distance counts only once a path exists and is no longer being computed; otherwise a fresh
  // order could pass for an arrival. A stopped agent is excluded so that each walk is reported
  // once.
  const NavMeshAgent* a = agent.get();
  return a && a->isActiveAndEnabled() && !a->isStopped && !a->pathPending() && a->hasPath() &&
         a->remainingDistance() < ArrivalDistance;
}

void WorkerInventory::Update() {
  if (visitEnded_ || !Arrived()) return;
  // Stopping first makes this a one-time event: the next frame fails Arrived() until MovetoTarget
  // gives a new walk.
  agent->isStopped = true;

  GameManager* hub = Hub();
  PoliceRaidManager* police = hub ? hub->policeRaidManager.get() : nullptr;
  PrisonManager* cell = police ? police->SelectedPrisonManager.get() : nullptr;
  Transform* target = CurrentTargetPos.get();
  // Checked before the other places and left at once, because Jail ends the visit and the worker
  // must not go on to idle or pay.
  if (cell && target && target == cell->PrisonPoint.get()) {
    Jail();
    return;
  }
  if (target && target == PayDestination.get()) OnReachPayPoint();
  MovetoTarget(nullptr, IdleState);

  // The end is judged by distance, not by the target, but only on a frame with an arrival. Arrival
  // within 0.1 of the exit or the shower lies well inside the 0.5 limit.
  const Vector3 at = transform()->position();
  const bool out = (exitDestination && Distance(at, exitDestination->position()) < LeaveDistance) ||
                   (ShowerDestination && Distance(at, ShowerDestination->position()) < LeaveDistance);
  if (out) EndVisit();
}

// Puts a prisoner where the worker stands, then ends the visit. With no cell or no prisoner
// template the visit still ends, only without a prisoner.
void WorkerInventory::Jail() {
  GameManager* hub = Hub();
  PrisonManager* cell = hub && hub->policeRaidManager ? hub->policeRaidManager->SelectedPrisonManager.get() : nullptr;
  GameObject* prisoner =
      cell && prisonerPrefab ? Instantiate(prisonerPrefab, transform()->position(), Quat::identity, cell->transform()) : nullptr;
  if (prisoner) {
    // A prisoner template may bring its own tuned roamer and agent; otherwise they are added.
    auto* roamer = prisoner->GetComponent<PrisonerAI>();
    if (!roamer) roamer = prisoner->AddComponent<PrisonerAI>();
    if (!prisoner->GetComponent<NavMeshAgent>()) prisoner->AddComponent<NavMeshAgent>();
    WorkerSpawner* s = spawner.get();
    if (auto* animator = prisoner->GetComponent<Animator>(); animator && s) animator->SetRuntimeAnimatorController(s->controller);
    // Radius and floor are set before StartRoaming so that roaming begins with both in place.
    roamer->SetPatrolRadius(PrisonerPatrolRadius);
    roamer->FloorCollider = cell->FloorCollider;
    roamer->StartRoaming();
  }
  EndVisit();
}

void WorkerInventory::EndVisit() {
  if (visitEnded_) return;
  // Set before anything else, so a repeated call returns above and Update, LetPass and
  // PerformPoliceRaid do nothing from here on.
  visitEnded_ = true;
  GameManager* hub = Hub();
  // Both current-worker entries are cleared only if they still name this worker; an entry already
  // given to another one must survive.
  if (hub && hub->CurrentWorker.get() == this) hub->CurrentWorker.reset();
  if (WorkerSpawner* s = spawner.get(); s && s->CurrentWorker.get() == gameObject()) s->CurrentWorker.reset();
  // The code after this uses only the HUD and the stored cash, none of this object's members. Keep
  // it that way when adding steps.
  Destroy(gameObject());

  if (MainUIManager* hud = Hud()) {
    SetShown(hud->CompletePanel, true);
    if (Text* t = hud->CompleteCoinsTxt.get()) t->text = std::to_string(PlayerPrefs::GetInt(PrefKeys::FactoryCoin, 0));
  }
}

// ---- The pay point and the decisions ----

void WorkerInventory::OnReachPayPoint() {
  MainUIManager* hud = Hud();
  const WorkerItem* goods = carriedItem.get();
  // Empty hands get only the shower offer: no camera move and no salary entry.
  if (!goods) {
    if (hud) {
      SetShown(hud->EmptyHandedPanel, true);
      Offer(hud->ShowerButton);
    }
    return;
  }
  // The panel follows the goods in the hand alone. A stolen hidden item does not change it, so
  // such a worker with honest goods is still offered for passing.
  if (hud && goods->ItemType == ItemType::Legit) {
    Offer(hud->letPassButton);
    SetShown(hud->EnterSalaryPanel, true);
  } else if (hud && goods->ItemType == ItemType::Stolen) {
    Offer(hud->policeButton);
    SetShown(hud->SuspiciousActivityPanel, true);
  }
  SalaryUIManager* keypad = Keypad();
  // The viewpoint belongs to the keypad, so the camera moves only when both exist.
  if (CameraController* camera = SceneCamera(); camera && keypad) camera->FocusOnWorker(keypad->CameraPos.get());
  if (keypad) keypad->PaySalary();
}

bool WorkerInventory::IsThief() const { return IsStolen(carriedItem) || IsStolen(hiddenItem); }

// A stolen hidden item that was not detected costs 20, even if the carried goods are stolen too;
// the two losses do not add up. Everything else gives 10, an honest worker included, so IsThief
// has to be asked first.
int WorkerInventory::TrustLoss() const {
  return IsStolen(hiddenItem) && !hasHiddenItemDetected ? TrustLossHiddenUnscanned : TrustLossThief;
}

void WorkerInventory::LetPass() {
  if (visitEnded_) return;
  PlayButtonClick();
  if (IsThief()) {
    GameManager* hub = Hub();
    if (TrustMeterManager* trust = hub ? hub->trustMeterManager.get() : nullptr) {
      // The loss is handed over through the manager's field, so it must be written before
      // ThiefEscaped; otherwise the amount of an earlier escape would apply.
      trust->trustLossPerThief = TrustLoss();
      trust->ThiefEscaped();
    }
  }
  MovetoTarget(carriedItem ? exitDestination.get() : ShowerDestination.get(), WalkState);

  if (CameraController* camera = SceneCamera()) camera->ReturnToDefaultView();
  SalaryUIManager* keypad = Keypad();
  if (keypad) keypad->DisableSalary();
  if (MainUIManager* hud = Hud()) {
    hud->SetDecisionButtons(false);
    hud->SetDecisionAnimations(false);
  }
  if (keypad) keypad->maxSalaryAmount = 0;
}

// Gives no walk order itself when the raid succeeds. The visit then ends through Update, which
// calls Jail once the worker arrives at the selected cell's prison point.
void WorkerInventory::PerformPoliceRaid() {
  if (visitEnded_) return;
  PlayButtonClick();
  if (CameraController* camera = SceneCamera()) camera->ReturnToDefaultView();
  if (SalaryUIManager* keypad = Keypad()) keypad->DisableSalary();
  GameManager* hub = Hub();
  PoliceRaidManager* police = hub ? hub->policeRaidManager.get() : nullptr;
  // With no cell to take the worker to, the worker is turned away unpaid and the trust stays.
  if (!police || !police->PerformPoliceRaid()) MovetoTarget(carriedItem ? exitDestination.get() : ShowerDestination.get(), WalkState);
}

void WorkerInventory::Describe(Inspector& in) const {
  in.Field("carriedItem", carriedItem);
  in.Field("hiddenItem", hiddenItem);
  in.Field("handSlot", handSlot);
  in.Field("scannerDestination", scannerDestination);
  in.Field("exitDestination", exitDestination);
  in.Field("storeDestination", storeDestination);
  in.Field("PayDestination", PayDestination);
  in.Field("ShowerDestination", ShowerDestination);
  in.Field("spawner", spawner);
  in.Field("baseSalary", baseSalary);
  in.Field("finalSalary", finalSalary);
  in.Field("wasLate", wasLate);
  in.Field("wasFlagged", wasFlagged);
  in.Field("hasDeposited", hasDeposited);
  in.Field("agent", agent);
  in.Field("CurrentTargetPos", CurrentTargetPos);
  in.Field("prisonerPrefab", prisonerPrefab.name);
  in.Field("hasHiddenItemDetected", hasHiddenItemDetected);
  // These two are static, so every worker reports the same pair.
  in.Field("lastLegitItem", lastLegitItem);
  in.Field("lastStolenItem", lastStolenItem);
  in.Field("visitEnded", visitEnded_);
}

}  // namespace rr::checkpoint
