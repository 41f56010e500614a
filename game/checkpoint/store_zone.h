#pragma once
// The store counter: a trigger volume where a worker hands over its goods. The goods glide to
// the storekeeper (1 s), the factory is credited with their price and the salary limit set,
// after 0.5 s they stand on one of the two shelves, and 2.5 s later the worker walks on to the
// pay point. A worker's goods are handed over once, however often it enters.
#include <vector>

#include "engine/core/component.h"

namespace rr {
class Animator;
class BoxCollider;
}  // namespace rr

namespace rr::checkpoint {

class WorkerInventory;

class StoreZone final : public Behaviour {
 public:
  static constexpr float GlideSeconds = 1;
  static constexpr float ShelfDelay = 0.5f;
  static constexpr float SendOnDelay = 2.5f;

  Ref<Transform> StoreKeeper;   // goods glide to it; the credit's coins start there
  Ref<Transform> purchasedItem; // the goods being handled, or handled last
  Ref<Animator> ShopAnimator;   // carried from the scene; nothing drives it
  Ref<BoxCollider> ShelfArea1;
  Ref<BoxCollider> ShelfArea2;

  // The hand-over, a timed sequence on the store.
  Coroutine MoveItemToStore(Ref<WorkerInventory> inv);
  // A point on the shelf box's bottom face, x and z drawn uniformly.
  static Vector3 GetRandomPointInShelf(const BoxCollider& shelf);

  void OnTriggerEnter(Collider& other) override;
  void Describe(Inspector& in) const override;

 private:
  void PlaceOnShelf(Transform& goods);

  std::vector<Ref<WorkerInventory>> serving_;  // workers whose hand-over is under way
};

}  // namespace rr::checkpoint
