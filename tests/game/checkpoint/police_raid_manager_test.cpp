/*
 * Plays a police raid from the call to the guarded cell. A raid picks one of the hub's cells at
 * once and sends the officer to the catch point; on arrival IsWorkerCaught turns true and the
 * worker is sent to the cell door. The officer then walks to the guard point, where the flag falls
 * again. SetUp bakes the floor before it creates the NavMeshAgent, which needs one to walk on.
 */
#include "game/checkpoint/police_raid_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class PoliceRaidManagerTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
    BakeFloor();
    {
      World::BuildScope scope(world);
      GameObject* officer = GameObject::Create("Officer");
      officer->transform()->SetPosition({10, 0, 10});
      officer->AddComponent<Animator>()->SetRuntimeAnimatorController(WalkerController());
      agent = officer->AddComponent<NavMeshAgent>();
      agent->speed = 5;
      police->PoliceManAgent = agent;
      for (int i = 0; i < 3; ++i) cells.push_back(Cell(i));
      hub->prisonManager = {cells[0], cells[1], cells[2]};
    }
    Tick();
    police->SetEnabled(false);  // enabled again now that it has its officer, as in the scene
    police->SetEnabled(true);
  }
  PrisonManager* Cell(int i) {
    GameObject* g = GameObject::Create("Cell" + std::to_string(i));
    // Cells stand at x = -12, -6 and 0. The guard point is 3 units in front of the door and turned
    // away from it, which gives the officer's final rotation a definite value to match.
    g->transform()->SetPosition({-12.0f + 6 * i, 0, 12});
    auto* cell = g->AddComponent<PrisonManager>();
    cell->PrisonPoint = Place("PrisonPoint", {-12.0f + 6 * i, 0, 14});
    cell->PrisonDoor = Place("Door", {-12.0f + 6 * i, 0, 12});
    cell->PrisonGaurdPoint = Place("Guard", {-12.0f + 6 * i, 0, 9});
    cell->PrisonGaurdPoint->SetRotation(Euler(0, 180, 0));
    return cell;
  }
  std::string Playing() const { return agent->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).name; }

  NavMeshAgent* agent = nullptr;
  std::vector<PrisonManager*> cells;
};

TEST_F(PoliceRaidManagerTest, TheOfficerFetchesTheWorkerAndGuardsTheCell) {
  EXPECT_EQ(Playing(), "policeIdle");
  WorkerInventory* w = MakeWorker(ItemType::Stolen, ItemType::None, true, {0, 0, 5});
  w->PerformPoliceRaid();
  PrisonManager* cell = police->SelectedPrisonManager.get();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(Playing(), "Walk");

  ASSERT_TRUE(TickUntil([&] { return police->IsWorkerCaught; }, 10));
  EXPECT_NEAR(Distance(agent->transform()->position(), police->WorkerCaughtPoint->position()), 2, 0.2f);
  EXPECT_EQ(police->CaughtWorker(), w);
  EXPECT_EQ(w->CurrentTargetPos.get(), cell->PrisonDoor.get());

  ASSERT_TRUE(TickUntil([&] { return !police->IsWorkerCaught; }, 15));
  EXPECT_NEAR(Distance(agent->transform()->position(), cell->PrisonGaurdPoint->position()), 2, 0.2f);
  EXPECT_LT(Angle(agent->transform()->rotation(), cell->PrisonGaurdPoint->rotation()), 0.1f);
  EXPECT_EQ(Playing(), "policeIdle");
  EXPECT_FALSE(police->actionExecuted);
  // Coins leave in batches of five, so 15 means three batches within 0.25 s. None can have landed,
  // since a coin takes at least 0.5 s.
  Run(0.25f);
  EXPECT_EQ(CountObjects("Coin"), 15);  // 30 coins in flight, a flourish only
  EXPECT_EQ(FactoryCash(), 0);
}

TEST_F(PoliceRaidManagerTest, EachCellIsPickedAndTheChanceDecidesUnforcedRaids) {
  std::set<PrisonManager*> picked;
  // Fixed seeds give the same picks on each run. With even odds, 30 draws would miss one of three
  // cells about once in 60,000 tries.
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    Random::InitState(seed);
    police->PerformPoliceRaid();
    picked.insert(police->SelectedPrisonManager.get());
  }
  EXPECT_EQ(picked.size(), 3u);

  police->raidChance = 0;
  // The loop left a cell selected; it is cleared so that a new selection shows a raid began.
  police->SelectedPrisonManager.reset();
  police->TryTriggerRaid(false);
  EXPECT_FALSE(police->SelectedPrisonManager);
  police->TryTriggerRaid(true);
  EXPECT_TRUE(police->SelectedPrisonManager);
}

TEST_F(PoliceRaidManagerTest, AnOfficerAlreadyAtTheCatchPointCountsAsArrived) {
  police->WorkerCaughtPoint->SetPosition(agent->transform()->position());
  WorkerInventory* w = MakeWorker(ItemType::Stolen, ItemType::None, true, {0, 0, 5});
  // The worker starts with another target, so the door as its target must come from the raid. No
  // tick follows the call: an officer already in place catches the worker within it.
  w->CurrentTargetPos = payPoint;
  police->PerformPoliceRaid();
  EXPECT_TRUE(log.Contains("Police already at destination, no need to move."));
  EXPECT_TRUE(police->IsWorkerCaught);
  EXPECT_EQ(w->CurrentTargetPos.get(), police->SelectedPrisonManager->PrisonDoor.get());
}

TEST_F(PoliceRaidManagerTest, NoCellsMeansNoRaidAndTheWorkerIsTurnedAway) {
  hub->prisonManager.clear();
  WorkerInventory* w = MakeWorker(ItemType::Stolen);
  w->PerformPoliceRaid();
  EXPECT_TRUE(log.Contains("[PoliceRaidManager] No prison cells"));
  EXPECT_FALSE(police->SelectedPrisonManager);
  EXPECT_EQ(w->CurrentTargetPos.get(), exitPoint);
  EXPECT_EQ(trust->trust, 100);
}

}  // namespace
}  // namespace rr::checkpoint::test
