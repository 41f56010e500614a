/*
 * Turns each look in the layout into a worker prefab and gives the prefabs and the route to a new
 * spawner. The looks differ in name, rig and hidden item, but share one set of movement and body
 * figures. A prefab holds a function that fits out an empty object with its body, agent, animation
 * and inventory when it is run.
 */
#include "scenes/checkpoint/checkpoint_workers.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/character_rig.h"
#include "game/checkpoint/item_type.h"
#include "game/checkpoint/worker_inventory.h"
#include "game/checkpoint/worker_item.h"
#include "game/checkpoint/worker_spawner.h"
#include "scenes/checkpoint/walker_animator_controller.h"
#include "scenes/checkpoint/walker_pose.h"
#include "scenes/common/rig_look.h"

namespace rr::checkpoint {

using layout::Json;

namespace {

// Filled by position in BuildWorkerSpawner, so a change in the order of these fields needs the
// same change there.
struct WorkerTuning {
  float speed, acceleration, angularSpeed, radius, height;
  Vector3 hand;
};

// The match is exact, including capitals; other words give None.
ItemType KindOf(const std::string& name) {
  if (name == "Legit") return ItemType::Legit;
  if (name == "Stolen") return ItemType::Stolen;
  return ItemType::None;
}

// The function captures copies of the look, the tuning and the prisoner prefab, because it runs
// after this call has returned and must not depend on references to the arguments.
Prefab WorkerPrefab(const Json& look, const WorkerTuning& t, const Prefab& prisoner) {
  const std::string hidden = layout::String(look, "hidden", "");
  return {layout::String(look, "name", "Worker"), [look, t, hidden, prisoner](GameObject& root) {
            root.tag = "Worker";
            root.layer = LayerMask::NameToLayer("Worker");

            auto* body = root.AddComponent<CapsuleCollider>();
            body->SetRadius(t.radius);
            body->SetHeight(t.height);
            // Half the height lifts the capsule so that its lower end is at the root's origin: a
            // height of 1.8 gives a centre at 0.9.
            body->SetCenter({0, t.height * 0.5f, 0});
            auto* rb = root.AddComponent<Rigidbody>();  // moved by its agent; it still meets trigger volumes
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);

            auto* agent = root.AddComponent<NavMeshAgent>();
            agent->speed = t.speed;
            agent->acceleration = t.acceleration;
            agent->angularSpeed = t.angularSpeed;
            agent->radius = t.radius;
            agent->height = t.height;

            root.AddComponent<Animator>()->SetRuntimeAnimatorController(WalkerAnimatorController());
            BuildRigLook(root, look, t.height);

            // The pose and the inventory share this one transform, so moving the slot affects
            // both.
            GameObject* hand = GameObject::Create("HandSlot", root.transform());
            hand->transform()->SetLocalPosition(t.hand);
            root.AddComponent<WalkerPose>()->hand = hand->transform();

            auto* inventory = root.AddComponent<WorkerInventory>();
            inventory->handSlot = hand->transform();
            inventory->prisonerPrefab = prisoner;
            // A look without a hidden entry creates no item and leaves hiddenItem unset. A word
            // that KindOf does not know still creates one, of kind None.
            if (!hidden.empty()) {
              // Under the clothes: no look, found only by a scanner.
              GameObject* item = GameObject::Create("HiddenItem", root.transform());
              item->transform()->SetLocalPosition({0, t.height * 0.55f, 0});
              auto* w = item->AddComponent<WorkerItem>();
              w->ItemType = KindOf(hidden);
              inventory->hiddenItem = w;
            }
          }};
}

}  // namespace

// The markers in the route must already exist and must outlive the spawner's use of them, since
// only their pointers are kept.
WorkerSpawner* BuildWorkerSpawner(const Json& root, const WorkerRoute& route, const Prefab& prisoner) {
  const Json& w = layout::Member(root, "worker");
  const WorkerTuning tuning{layout::Number(w, "speed", 2.2f),  layout::Number(w, "acceleration", 8),
                            layout::Number(w, "angularSpeed", 540), layout::Number(w, "radius", 0.3f),
                            layout::Number(w, "height", 1.8f), layout::Vec3(w, "handSlot", {0, 1.15f, 0.38f})};

  auto* spawner = GameObject::Create("WorkerSpawner")->AddComponent<WorkerSpawner>();
  // Prefabs keep the order of the looks, and an empty list gives the spawner none.
  for (const Json& look : layout::Member(w, "looks")) spawner->workerPrefab.push_back(WorkerPrefab(look, tuning, prisoner));
  spawner->spawnPoint = route.spawn;
  spawner->storeZone = route.store;
  spawner->scannerDestination = route.scanner;
  spawner->PayDestination = route.pay;
  spawner->exitDestination = route.exit;
  spawner->ShowerDestination = route.shower;
  spawner->controller = WalkerAnimatorController();
  return spawner;
}

}  // namespace rr::checkpoint
