#pragma once
// One worker's visit: its goods (drawn when it starts: 50 % honest, 35 % stolen, 15 % none,
// never the same template twice running while another is there), the walk to the store and
// on to the pay point, the reaction there, and the way out: the exit, the shower or a prison
// cell. The visit ends at the exit, the shower or the cell's prison point: the worker goes and
// the complete panel shows the factory cash.
//
// Once the visit has ended the hub's CurrentWorker reads empty and nothing here acts again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"
#include "engine/math/bounds.h"

namespace rr {
class NavMeshAgent;
}

namespace rr::checkpoint {

class WorkerItem;
class WorkerSpawner;

class WorkerInventory final : public Behaviour {
 public:
  static constexpr float ArrivalDistance = 0.1f;
  static constexpr float LeaveDistance = 0.5f;  // this near the exit or the shower ends the visit
  static constexpr float HonestShare = 0.5f;
  static constexpr float StolenShareEnd = 0.85f;
  static constexpr int MaxRedraws = 10;
  static constexpr float HandFitMargin = 0.95f;
  static constexpr float PrisonerPatrolRadius = 100;
  static constexpr int TrustLossHiddenUnscanned = 20;
  static constexpr int TrustLossThief = 10;
  static constexpr const char* WalkState = "Walk";
  static constexpr const char* IdleState = "Idle";

  // The honest and the stolen template drawn last, by name, for the life of the application.
  static inline std::string lastLegitItem;
  static inline std::string lastStolenItem;

  Ref<WorkerItem> carriedItem;  // the goods in the hand; still set after the store took them
  Ref<WorkerItem> hiddenItem;   // hidden on the body, from the worker's template
  Ref<Transform> handSlot;
  Ref<Transform> scannerDestination;
  Ref<Transform> exitDestination;
  Ref<Transform> storeDestination;
  Ref<Transform> PayDestination;
  Ref<Transform> ShowerDestination;
  Ref<WorkerSpawner> spawner;
  std::int32_t baseSalary = 100;
  std::int32_t finalSalary = 0;
  bool wasLate = false;
  bool wasFlagged = false;
  bool hasDeposited = false;  // the store has taken the goods
  Ref<Transform> CurrentTargetPos;
  Prefab prisonerPrefab;      // replaces the worker in the cell
  bool hasHiddenItemDetected = false;

  // Copies the spawner's places into workerInventory and makes it the hub's current worker.
  void SetPlaces(WorkerInventory* workerInventory);
  // The one walk order: toward TargetPos (if given), then AnimationType played (if given).
  void MovetoTarget(Transform* TargetPos, std::string_view AnimationType);
  void OnReachPayPoint();
  // Leaves: to the exit with goods, to the shower without; a thief costs trust.
  void LetPass();
  void PerformPoliceRaid();
  // The worker is a thief when its goods or its hidden item are stolen.
  bool IsThief() const;
  int TrustLoss() const;
  bool visitEnded() const { return visitEnded_; }

  // A template from items, not lastItem if a draw within ten finds another; it becomes
  // lastItem. Null for an empty list; one entry is taken without touching lastItem.
  static const Prefab* GetRandomNonRepeatingItem(const std::vector<Prefab>& items, std::string& lastItem);
  // Shrinks (or grows) item by 0.95 × the tightest container / item ratio; axes on which the
  // item has no size are left out.
  static void ScaleToFit(Transform& item, Transform& container);
  // The box around every renderer on t and below; a zero box at t without any.
  static Bounds GetBounds(const Transform& t);

  void Start() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  const Prefab* DrawGoods();
  void SpawnItemVisual(const Prefab& goods);
  bool Arrived() const;
  void Jail();
  void EndVisit();

  Ref<NavMeshAgent> agent;
  bool visitEnded_ = false;
};

}  // namespace rr::checkpoint
