#pragma once
// Makes the scene's one worker, 1 s after it starts: a template drawn from workerPrefab, made
// at the spawn point (or taken back from the pool), given its places and made the current
// worker. Every worker object ever made stays in the pool of its template.
#include <map>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace rr::checkpoint {

class WorkerSpawner final : public Behaviour {
 public:
  static constexpr float SpawnDelay = 1;

  std::vector<Prefab> workerPrefab;  // the worker looks; one is drawn per spawn
  Ref<Transform> spawnPoint;
  Ref<Transform> scannerDestination;
  Ref<Transform> exitDestination;
  Ref<Transform> PayDestination;
  Ref<Transform> storeZone;
  Ref<Transform> ShowerDestination;
  Ref<GameObject> CurrentWorker;  // the worker spawned last; empty once it has gone
  std::map<int, std::vector<Ref<GameObject>>> workerPool;
  AnimatorControllerPtr controller;  // given to every prisoner

  void SpawnWorker();
  void ClearCurrentWorker();

  void Start() override;
  void Describe(Inspector& in) const override;

 private:
  GameObject* GetPooledWorker(int index);
  void AddToPool(int index, GameObject* worker);
};

}  // namespace rr::checkpoint
