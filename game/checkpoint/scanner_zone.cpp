/*
 * Judges a worker once, on entering the trigger, and leaves the lamps, the text and the worker's
 * detection flag to carry the result. A suspicious verdict goes on to ActivateSiren, which sets
 * isFlashing and timer; Update works from these two until DeactivateSiren ends the swapping.
 */
#include "game/checkpoint/scanner_zone.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/main_ui_manager.h"
#include "game/checkpoint/sound_manager.h"
#include "game/checkpoint/worker_inventory.h"
#include "game/checkpoint/worker_item.h"

namespace rr::checkpoint {

namespace {
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}
// Inverts a lamp's own state, so the two alternate only if they start out opposite, as
// ActivateSiren leaves them.
void Flip(const Ref<GameObject>& object) {
  if (GameObject* g = object.get()) g->SetActive(!g->activeSelf());
}
// A missing item counts as not stolen, so a worker hiding nothing needs no separate check.
bool IsStolen(const Ref<WorkerItem>& item) { return item && item->ItemType == ItemType::Stolen; }
}  // namespace

void ScannerZone::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(WorkerTag)) return;
  CurrentWorker = other.GetComponent<WorkerInventory>();
  WorkerInventory* worker = CurrentWorker.get();
  // Leaving here keeps the lamps and text of the previous verdict.
  if (!worker || !worker->carriedItem) return;

  const bool suspicious = IsStolen(worker->carriedItem) || IsStolen(worker->hiddenItem);
  SetShown(redLight, suspicious);
  SetShown(greenLight, !suspicious);
  if (Text* t = resultText.get()) t->text = suspicious ? SuspiciousText : ClearText;
  // Set for stolen hidden goods alone; stolen goods in the hand raise the siren without it.
  if (IsStolen(worker->hiddenItem)) worker->hasHiddenItemDetected = true;
  if (suspicious) ActivateSiren();
}

void ScannerZone::ActivateSiren() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundAtSpecificPos(sound->SirenSound);
  // Restarted so that the first swap comes a full flashInterval after the alarm.
  timer = 0;
  isFlashing = true;
  SetShown(redLight, true);
  SetShown(greenLight, false);
}

void ScannerZone::DeactivateSiren() {
  isFlashing = false;
  SetShown(redLight, false);
  SetShown(greenLight, false);
}

void ScannerZone::DisableAll() {
  SetShown(redLight, false);
  SetShown(greenLight, false);
  if (Text* t = resultText.get()) t->text.clear();
  GameManager* hub = GameManager::Instance();
  if (MainUIManager* hud = hub ? hub->uiManager.get() : nullptr)
    if (Button* police = hud->policeButton.get()) police->interactable = false;
}

void ScannerZone::Update() {
  if (!isFlashing) return;
  timer += Time::deltaTime();
  if (timer < flashInterval) return;
  // The overshoot is dropped, not carried over: with 0.2 s frames and a 0.5 s interval the lamps
  // swap every 0.6 s.
  timer = 0;
  Flip(redLight);
  Flip(greenLight);
}

void ScannerZone::Describe(Inspector& in) const {
  in.Field("redLight", redLight);
  in.Field("greenLight", greenLight);
  in.Field("resultText", resultText);
  in.Field("CurrentWorker", CurrentWorker);
  in.Field("flashInterval", flashInterval);
  in.Field("isFlashing", isFlashing);
  in.Field("timer", timer);
}

}  // namespace rr::checkpoint
