#pragma once
// The workers: one prefab per look in the layout (a rig on an agent with its hand slot in
// front of the chest, some with an item hidden on the body), and the spawner that sends one
// of them up the road with the places of the route.
#include "engine/core/prefab.h"
#include "scenes/common/layout_json.h"

namespace rr::checkpoint {

class WorkerSpawner;

struct WorkerRoute {
  Transform* spawn = nullptr;
  Transform* store = nullptr;
  Transform* scanner = nullptr;
  Transform* pay = nullptr;
  Transform* exit = nullptr;
  Transform* shower = nullptr;
};

WorkerSpawner* BuildWorkerSpawner(const layout::Json& root, const WorkerRoute& route, const Prefab& prisoner);

}  // namespace rr::checkpoint
