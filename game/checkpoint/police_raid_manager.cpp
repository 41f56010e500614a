/*
 * Runs a raid as two walks of one officer: to the catch point, then to the guard post of a chosen
 * cell. PerformPoliceRaid resets the state and orders the first walk; Update notices an arrival,
 * and HandleArrival tells the two apart by CurrentTargetPos and IsWorkerCaught. actionExecuted
 * keeps one arrival from being handled twice until a new walk clears it. The cell doors read
 * CaughtWorker and SelectedPrisonManager to decide whom to let in, so both must be set before the
 * worker reaches a door.
 */
#include "game/checkpoint/police_raid_manager.h"

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/text.h"
#include "game/checkpoint/camera_controller.h"
#include "game/checkpoint/game_manager.h"
#include "game/checkpoint/prison_manager.h"
#include "game/checkpoint/salary_ui_manager.h"
#include "game/checkpoint/worker_inventory.h"

namespace rr::checkpoint {

namespace {
CameraController* SceneCamera() {
  GameManager* hub = GameManager::Instance();
  return hub ? hub->cameraController.get() : nullptr;
}
}  // namespace

// A null target plays the animation only; no walk is ordered and the current target stays as it
// is.
void PoliceRaidManager::OnEnable() { MovetoTarget(nullptr, IdleState); }

WorkerInventory* PoliceRaidManager::CaughtWorker() const { return caughtWorker_.get(); }

bool PoliceRaidManager::IsAtTarget(const Ref<Transform>& target) const {
  // Compares identity, not position, and requires both refs to be set, so that two empty ones
  // never count as a match.
  return CurrentTargetPos && target && CurrentTargetPos.get() == target.get();
}

bool PoliceRaidManager::PerformPoliceRaid() {
  GameManager* hub = GameManager::Instance();
  std::vector<PrisonManager*> cells;
  if (hub)
    for (const Ref<PrisonManager>& cell : hub->prisonManager)
      if (cell) cells.push_back(cell.get());
  if (cells.empty()) {
    Debug::LogWarning("[PoliceRaidManager] No prison cells: the police cannot take the worker.", this);
    return false;
  }
  // Unset slots were dropped above, so with four slots and one unset the draw is among three
  // cells, indices 0 to 2.
  PrisonManager* cell = cells[Random::Range(0, static_cast<int>(cells.size()))];
  // Everything left from an earlier raid is cleared before the walk order, since that order may
  // handle an arrival at once. A stale IsWorkerCaught would make HandleArrival skip the arrest.
  actionExecuted = false;
  IsWorkerCaught = false;
  CurrentTargetPos.reset();
  caughtWorker_.reset();
  SelectedPrisonManager = cell;
  if (NavMeshAgent* agent = PoliceManAgent.get()) {
    agent->ResetPath();
    agent->isStopped = false;
  }
  MovetoTarget(WorkerCaughtPoint.get(), WalkState);
  return true;
}

void PoliceRaidManager::TryTriggerRaid(bool force) {
  // A forced raid skips the draw. Otherwise, with raidChance 0.3, a draw of 0.25 starts a raid and
  // 0.3 does not.
  if (force || Random::value() < raidChance) PerformPoliceRaid();
}

void PoliceRaidManager::MovetoTarget(Transform* TargetPos, std::string_view AnimationType) {
  NavMeshAgent* agent = PoliceManAgent.get();
  if (auto* animator = agent ? agent->GetComponent<Animator>() : nullptr; animator && !AnimationType.empty()) {
    // The agent moves the officer, so the clip's own root motion must not move him as well.
    animator->applyRootMotion = false;
    animator->Play(AnimationType);
  }
  if (!TargetPos) return;
  // Set before the distance check, because HandleArrival recognises the arrival by this target.
  CurrentTargetPos = TargetPos;
  if (!agent) return;
  if (Distance(agent->transform()->position(), TargetPos->position()) < AlreadyThereDistance) {
    Debug::Log("Police already at destination, no need to move.", this);
    HandleArrival();  // no path is set, so nothing else would ever notice the arrival
    return;
  }
  agent->ResetPath();
  agent->isStopped = false;
  agent->SetDestination(TargetPos->position());
  agent->updateRotation = true;
  actionExecuted = false;
}

void PoliceRaidManager::Update() {
  const NavMeshAgent* agent = PoliceManAgent.get();
  // hasPath is tested before the distance, so that a distance read without a path does not pass
  // for an arrival. At 1.9 units left he has arrived, at 2.0 not yet.
  if (actionExecuted || !agent || agent->isStopped || !agent->hasPath() || agent->remainingDistance() >= ArrivalDistance)
    return;
  HandleArrival();
}

void PoliceRaidManager::HandleArrival() {
  NavMeshAgent* agent = PoliceManAgent.get();
  if (agent) {
    agent->isStopped = true;
    agent->updateRotation = false;
  }
  actionExecuted = true;
  PrisonManager* cell = SelectedPrisonManager.get();
  GameManager* hub = GameManager::Instance();

  if (IsAtTarget(WorkerCaughtPoint) && !IsWorkerCaught) {
    if (CameraController* camera = SceneCamera()) camera->FocusOnWorker(CameraPos.get());
    // Keeps a ref of its own, so the door still recognises the arrested worker after the hub's
    // CurrentWorker changes.
    caughtWorker_ = hub ? hub->CurrentWorker : Ref<WorkerInventory>();
    if (WorkerInventory* worker = caughtWorker_.get(); worker && cell) {
      // A cell without a door cannot let the worker in on the way; it walks straight to its spot.
      Transform* way = cell->PrisonDoor ? cell->PrisonDoor.get() : cell->PrisonPoint.get();
      worker->MovetoTarget(way, WorkerInventory::WalkState);
    }
    // Must come before the next walk order: if the officer already stands at the guard post, that
    // order calls HandleArrival again, and the branch below needs this flag.
    IsWorkerCaught = true;
    if (cell) MovetoTarget(cell->PrisonGaurdPoint.get(), WalkState);
    return;
  }
  if (cell && IsAtTarget(cell->PrisonGaurdPoint) && IsWorkerCaught) {
    // He stops short of the post, so his facing is taken from it directly; updateRotation is
    // already off, which keeps the agent from turning him away.
    if (agent) agent->transform()->SetRotation(cell->PrisonGaurdPoint->rotation());
    MovetoTarget(nullptr, IdleState);
    if (CameraController* camera = SceneCamera()) camera->ReturnToDefaultView();
    if (agent) agent->isStopped = true;
    // With this flag cleared, it is the stopped agent that holds Update back until the next raid.
    // caughtWorker_ is kept, so a worker slower than the officer can still open the door.
    actionExecuted = false;
    IsWorkerCaught = false;
    CurrentTargetPos.reset();
    if (hub) {
      Text* cash = hub->salaryUIManager ? hub->salaryUIManager->TotalCashTxt.get() : nullptr;
      StartCoroutine(hub->SpawnCoinsDelay(agent ? agent->transform() : nullptr, cash ? cash->transform() : nullptr,
                                          ArrestCoins, nullptr, {}));
    }
  }
}

void PoliceRaidManager::Describe(Inspector& in) const {
  in.Field("policeRaidPanel", policeRaidPanel);
  in.Field("WorkerCaughtPoint", WorkerCaughtPoint);
  in.Field("PoliceManAgent", PoliceManAgent);
  in.Field("CameraPos", CameraPos);
  in.Field("CurrentTargetPos", CurrentTargetPos);
  in.Field("raidChance", raidChance);
  in.Field("actionExecuted", actionExecuted);
  in.Field("IsWorkerCaught", IsWorkerCaught);
  in.Field("SelectedPrisonManager", SelectedPrisonManager);
  in.Field("caughtWorker", caughtWorker_);
}

}  // namespace rr::checkpoint
