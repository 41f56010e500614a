/*
 * Brings a worker into the scene and hands it to the hub. Start schedules a single SpawnWorker
 * call, which draws a template, reuses an inactive worker of that template or makes a new one, and
 * then fills in its places. ClearCurrentWorker deactivates a worker, which is what makes it
 * available for reuse.
 */
#include "game/checkpoint/worker_spawner.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/scanner_zone.h"
#include "game/checkpoint/worker_inventory.h"

namespace rr::checkpoint {

void WorkerSpawner::Start() {
  Invoke("SpawnWorker", [this] { SpawnWorker(); }, SpawnDelay);
}

void WorkerSpawner::SpawnWorker() {
  if (workerPrefab.empty()) return;
  const int index = Random::Range(0, static_cast<int>(workerPrefab.size()));
  const Vector3 position = spawnPoint ? spawnPoint->position() : transform()->position();
  const Quaternion rotation = spawnPoint ? spawnPoint->rotation() : transform()->rotation();

  GameObject* worker = GetPooledWorker(index);
  if (!worker) {
    worker = Instantiate(workerPrefab[index], position, rotation);
    if (!worker) return;
    // The pool is keyed by the template's position in workerPrefab, so reordering that list while
    // workers exist would hand out the wrong look.
    AddToPool(index, worker);
  } else {
    // Moved before it is activated, so it never appears at the place where it was switched off.
    worker->transform()->SetPositionAndRotation(position, rotation);
    worker->SetActive(true);
  }
  worker->name = workerPrefab[index].name;
  CurrentWorker = worker;

  if (auto* inventory = worker->GetComponent<WorkerInventory>()) {
    // Must come before SetPlaces, which copies the places from this link.
    inventory->spawner = this;
    inventory->SetPlaces(inventory);
  }
  GameManager* hub = GameManager::Instance();
  if (checkpoint::ScannerZone* scanner = hub ? hub->ScannerZone.get() : nullptr) scanner->isFlashing = false;
}

void WorkerSpawner::ClearCurrentWorker() {
  if (GameObject* worker = CurrentWorker.get()) worker->SetActive(false);
  CurrentWorker.reset();
}

GameObject* WorkerSpawner::GetPooledWorker(int index) {
  auto found = workerPool.find(index);
  if (found == workerPool.end()) return nullptr;
  std::vector<Ref<GameObject>>& list = found->second;
  // Runs backwards so that erasing an entry does not shift those still to be visited. Entries go
  // empty when WorkerInventory destroys its worker at the end of a visit.
  for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
    GameObject* g = list[i].get();
    if (!g) {
      list.erase(list.begin() + i);
      continue;
    }
    if (!g->activeInHierarchy()) return g;
  }
  return nullptr;
}

// The index operator creates the list on the first worker of a template.
void WorkerSpawner::AddToPool(int index, GameObject* worker) { workerPool[index].push_back(worker); }

void WorkerSpawner::Describe(Inspector& in) const {
  in.BeginArray("workerPrefab");
  for (const Prefab& p : workerPrefab) in.Field("", p.name);
  in.EndArray();
  in.Field("spawnPoint", spawnPoint);
  in.Field("scannerDestination", scannerDestination);
  in.Field("exitDestination", exitDestination);
  in.Field("PayDestination", PayDestination);
  in.Field("storeZone", storeZone);
  in.Field("ShowerDestination", ShowerDestination);
  in.Field("CurrentWorker", CurrentWorker);
  in.BeginObject("workerPool");
  for (const auto& [index, list] : workerPool) {
    in.BeginArray(std::to_string(index));
    for (const auto& w : list) in.Field("", w);
    in.EndArray();
  }
  in.EndObject();
  in.Field("controller", controller ? std::string_view(controller->name()) : std::string_view("null"));
}

}  // namespace rr::checkpoint
