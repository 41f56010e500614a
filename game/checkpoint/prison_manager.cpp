/*
 * Swings a cell door in answer to its trigger. Entering is checked against the police manager's
 * running raid, and the worker that passes is sent on inside; leaving closes the door. isDoorOpen
 * flips when a swing starts, not when it ends, so it tells which way the door was last sent.
 * RotateDoor does the turning over several frames.
 */
#include "game/checkpoint/prison_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/police_raid_manager.h"
#include "game/checkpoint/worker_inventory.h"

namespace rr::checkpoint {

namespace {
// Built once on first use and shared by the cells, since the closed angle is the same for them.
const Quaternion& Closed() {
  static const Quaternion closed = Euler(0, PrisonManager::ClosedYaw, 0);
  return closed;
}
PoliceRaidManager* Police() {
  GameManager* hub = GameManager::Instance();
  return hub ? hub->policeRaidManager.get() : nullptr;
}
}  // namespace

void PrisonManager::Start() {
  if (Transform* door = PrisonDoor.get()) door->SetLocalRotation(Closed());
}

void PrisonManager::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(WorkerTag) || isDoorOpen || !PrisonDoor) return;
  // Only the worker a running raid has caught: anyone else would be sent to a cell never chosen.
  PoliceRaidManager* police = Police();
  WorkerInventory* caught = police ? police->CaughtWorker() : nullptr;
  if (!caught || other.GetComponent<WorkerInventory>() != caught) return;
  // The destination comes from the raid, not from this object, as the worker may cross another
  // cell's trigger on its way.
  PrisonManager* cell = police->SelectedPrisonManager.get();
  if (!cell) return;

  isDoorOpen = true;
  StartCoroutine(RotateDoor(Quat::identity));
  caught->MovetoTarget(cell->PrisonPoint.get(), WorkerInventory::WalkState);
}

void PrisonManager::OnTriggerExit(Collider& other) {
  // Leaving is judged by the tag alone: it need not be the caught worker that closes the door.
  if (!other.CompareTag(WorkerTag) || !isDoorOpen || !PrisonDoor) return;
  isDoorOpen = false;
  StartCoroutine(RotateDoor(Closed()));
}

Coroutine PrisonManager::RotateDoor(Quaternion target) {
  targetRotation = target;
  Transform* door = PrisonDoor.get();
  if (!door) co_return;
  // Starts from wherever the door is now, so a swing begun halfway takes the same time over a
  // smaller angle.
  const Quaternion start = door->localRotation();
  for (float e = 0; e < 1;) {
    // At speed 3 and 0.1 seconds a frame, progress runs 0.3, 0.6, 0.9, 1.2; the last is cut to 1
    // so the door does not overshoot.
    e += Time::deltaTime() * rotationSpeed;
    // Fetched again after each wait, because the door may be destroyed between frames.
    door = PrisonDoor.get();
    if (!door) co_return;
    door->SetLocalRotation(Lerp(start, target, e < 1 ? e : 1.0f));
    co_await NextFrame();
  }
  if (Transform* d = PrisonDoor.get()) d->SetLocalRotation(target);
}

void PrisonManager::Describe(Inspector& in) const {
  in.Field("PrisonPoint", PrisonPoint);
  in.Field("PrisonGaurdPoint", PrisonGaurdPoint);
  in.Field("PrisonDoor", PrisonDoor);
  in.Field("isDoorOpen", isDoorOpen);
  in.Field("rotationSpeed", rotationSpeed);
  in.Field("targetRotation", targetRotation);
  in.Field("FloorCollider", FloorCollider);
}

}  // namespace rr::checkpoint
