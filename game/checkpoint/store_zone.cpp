/*
 * Runs the hand-over as a coroutine started from the trigger. OnTriggerEnter filters who may start
 * one: serving_ covers a hand-over in progress, and hasDeposited a finished one. The coroutine
 * then moves the goods, has the salary keypad credit them, shelves them and sends the worker on,
 * testing its references again after the waits because worker or goods may vanish meanwhile.
 */
#include "game/checkpoint/store_zone.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/salary_ui_manager.h"
#include "game/checkpoint/worker_inventory.h"
#include "game/checkpoint/worker_item.h"

namespace rr::checkpoint {

void StoreZone::OnTriggerEnter(Collider& other) {
  auto* inv = other.GetComponent<WorkerInventory>();
  if (!inv || inv->hasDeposited) return;
  const WorkerItem* goods = inv->carriedItem.get();
  if (!goods || goods->ItemType == ItemType::None) return;
  // Entries are not removed when a hand-over ends, so those of workers that no longer exist are
  // dropped here.
  std::erase_if(serving_, [](const Ref<WorkerInventory>& w) { return !w; });
  if (std::find(serving_.begin(), serving_.end(), Ref<WorkerInventory>(inv)) != serving_.end()) return;
  serving_.push_back(inv);
  StartCoroutine(MoveItemToStore(inv));
}

Coroutine StoreZone::MoveItemToStore(Ref<WorkerInventory> inv) {
  WorkerInventory* worker = inv.get();
  WorkerItem* goods = worker ? worker->carriedItem.get() : nullptr;
  if (!goods) co_return;
  if (Transform* spot = worker->storeDestination.get())
    worker->transform()->SetPositionAndRotation(spot->position(), spot->rotation());

  Ref<Transform> item = goods->transform();
  purchasedItem = item;
  // Re-parented before the start position is read, so the glide begins from where the goods are
  // under the store.
  item->SetParent(transform(), true);

  if (Transform* keeper = StoreKeeper.get()) {
    const Vector3 start = item->position();
    const Vector3 end = keeper->position();
    for (float elapsed = 0; elapsed < GlideSeconds;) {
      if (!item) co_return;
      // After 0.25 s the goods are a quarter of the way. The loop ends without drawing the full
      // distance, so the exact end is set after it. With no storekeeper the glide is skipped and
      // the credit follows at once.
      item->SetPosition(start + (end - start) * Mathf::Clamp01(elapsed / GlideSeconds));
      elapsed += Time::deltaTime();
      co_await NextFrame();
    }
    if (!item) co_return;
    item->SetPosition(end);
  }

  worker = inv.get();
  if (!worker) co_return;
  // Marked before the credit, so the same worker cannot be credited again; a worker lost during
  // the glide brings no credit.
  worker->hasDeposited = true;
  GameManager* hub = GameManager::Instance();
  if (SalaryUIManager* keypad = hub ? hub->salaryUIManager.get() : nullptr)
    if (const WorkerItem* handed = item ? item->gameObject()->GetComponent<WorkerItem>() : nullptr)
      keypad->ShowSalary(static_cast<float>(handed->Price));

  co_await WaitForSeconds(ShelfDelay);
  if (Transform* placed = item.get()) PlaceOnShelf(*placed);

  co_await WaitForSeconds(SendOnDelay);
  // The worker is sent on even if the goods have gone.
  if (WorkerInventory* w = inv.get()) w->MovetoTarget(w->PayDestination.get(), WorkerInventory::WalkState);
}

void StoreZone::PlaceOnShelf(Transform& goods) {
  const BoxCollider* shelf = Random::value() > 0.5f ? ShelfArea1.get() : ShelfArea2.get();
  // Either shelf is equally likely; if the one drawn is not set, the goods stay where they are.
  if (!shelf) return;
  goods.SetPositionAndRotation(GetRandomPointInShelf(*shelf), Quat::identity);
  goods.gameObject()->SetActive(true);
}

Vector3 StoreZone::GetRandomPointInShelf(const BoxCollider& shelf) {
  const Bounds box = shelf.worldGeometry().WorldBounds();
  const Vector3 lo = box.min(), hi = box.max();
  return {Random::Range(lo.x, hi.x), lo.y, Random::Range(lo.z, hi.z)};
}

void StoreZone::Describe(Inspector& in) const {
  in.Field("StoreKeeper", StoreKeeper);
  in.Field("purchasedItem", purchasedItem);
  in.Field("ShopAnimator", ShopAnimator);
  in.Field("ShelfArea1", ShelfArea1);
  in.Field("ShelfArea2", ShelfArea2);
}

}  // namespace rr::checkpoint
