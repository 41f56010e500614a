#pragma once
// The police officer and the raid: from his post he walks to the catch point (arriving 2 units
// short), the camera shows the arrest, the caught worker is walked to a prison cell picked at
// random and the officer takes up the cell's guard post, where coins fly to the factory cash
// display as a flourish. A raid asked for without force happens with probability raidChance.
#include <string_view>

#include "engine/core/component.h"

namespace rr {
class NavMeshAgent;
}

namespace rr::checkpoint {

class PrisonManager;
class WorkerInventory;

class PoliceRaidManager final : public Behaviour {
 public:
  static constexpr float ArrivalDistance = 2;
  static constexpr float AlreadyThereDistance = 0.1f;
  static constexpr int ArrestCoins = 30;
  static constexpr const char* WalkState = "Walk";
  static constexpr const char* IdleState = "policeIdle";

  Ref<GameObject> policeRaidPanel;  // carried from the scene; nothing shows it
  Ref<Transform> WorkerCaughtPoint;
  Ref<NavMeshAgent> PoliceManAgent;  // the officer; his animator sits on the same object
  Ref<Transform> CameraPos;          // the camera pose for watching the arrest
  float raidChance = 0.3f;
  bool actionExecuted = false;       // the arrival at the current destination has been handled
  bool IsWorkerCaught = false;
  Ref<PrisonManager> SelectedPrisonManager;

  // Starts a raid on the current worker; false (and a log line) when there is no cell.
  bool PerformPoliceRaid();
  void TryTriggerRaid(bool force);
  // The officer's walk order. An officer already there counts as arrived at once.
  void MovetoTarget(Transform* TargetPos, std::string_view AnimationType);
  // The worker this raid caught, on its way to the cell; empty otherwise.
  WorkerInventory* CaughtWorker() const;

  void OnEnable() override;
  void Update() override;
  void Describe(Inspector& in) const override;

 private:
  bool IsAtTarget(const Ref<Transform>& target) const;
  void HandleArrival();

  Ref<Transform> CurrentTargetPos;
  Ref<WorkerInventory> caughtWorker_;
};

}  // namespace rr::checkpoint
