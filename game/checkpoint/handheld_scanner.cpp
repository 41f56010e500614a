/*
 * Polls the input once a frame and hands at most one press to ScanForHiddenItems, which narrows it
 * step by step: main camera, ray hit, worker, hidden item. A step that yields nothing before the
 * worker is found ends the scan silently and leaves the last result on display. From there the
 * worker's hidden item decides which text ShowResult puts up, and a stolen one also marks the
 * worker itself.
 */
#include "game/checkpoint/handheld_scanner.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/checkpoint/worker_inventory.h"
#include "game/checkpoint/worker_item.h"

namespace rr::checkpoint {

namespace {
constexpr int kMousePointer = -1;

// The screen point of a primary press this frame that no widget takes, if there is one.
bool PressOffWidgets(Vector2& at) {
  const EventSystem& events = EventSystem::current();
  // Touches are tried before the mouse, so a touch wins when both arrive in one frame, and the
  // first one off the widgets ends the search. The out parameter is written only when the result
  // is true.
  for (const Touch& touch : Input::touches())
    if (touch.phase == TouchPhase::Began && !events.IsPointerOverGameObject(touch.fingerId)) {
      at = touch.position;
      return true;
    }
  if (Input::GetMouseButtonDown(0) && !events.IsPointerOverGameObject(kMousePointer)) {
    at = Input::mousePosition();
    return true;
  }
  return false;
}
}  // namespace

void HandheldScanner::Update() {
  Vector2 at(0.0f);
  if (PressOffWidgets(at)) ScanForHiddenItems(at);
}

void HandheldScanner::ScanForHiddenItems(const Vector2& screenPoint) {
  const Camera* camera = Camera::main();
  if (!camera) return;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, scanRange, Physics::DefaultRaycastLayers)) return;
  auto* worker = hit.collider ? hit.collider->GetComponent<WorkerInventory>() : nullptr;
  if (!worker) return;

  const std::string name = worker->gameObject()->name;
  const WorkerItem* hidden = worker->hiddenItem.get();
  // An empty slot and a hidden item of another type give the same negative answer. That answer
  // does not clear a detection flag set by an earlier scan.
  if (hidden && hidden->ItemType == ItemType::Stolen) {
    worker->hasHiddenItemDetected = true;
    Debug::Log("Hidden stolen item detected on worker: " + name, this);
    ShowResult(FoundText);
    if (AudioSource* sound = scanSound.get()) sound->Play();
  } else {
    Debug::Log("No hidden stolen items found on worker: " + name, this);
    ShowResult(NothingText);
  }
}

void HandheldScanner::ShowResult(const char* text) {
  GameObject* ui = scannerUI.get();
  if (!ui) return;
  ui->SetActive(true);
  if (auto* label = ui->GetComponentInChildren<Text>(true)) label->text = text;
}

void HandheldScanner::Describe(Inspector& in) const {
  in.Field("scanRange", scanRange);
  in.Field("scannerUI", scannerUI);
  in.Field("scanSound", scanSound);
}

}  // namespace rr::checkpoint
