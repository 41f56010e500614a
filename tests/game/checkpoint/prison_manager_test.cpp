/*
 * Calls a cell's trigger handlers directly with a worker's body and follows the door as it swings
 * between -64 degrees, closed, and 0, open. The door answers the worker caught in a raid, so Catch
 * has to run before the entry. This cell is the only one in the hub's list, which makes the raid's
 * random pick certain.
 */
#include "game/checkpoint/prison_manager.h"

#include <gtest/gtest.h>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class PrisonManagerTest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BuildHub();
    {
      World::BuildScope scope(world);
      GameObject* g = GameObject::Create("Cell");
      cell = g->AddComponent<PrisonManager>();
      cell->PrisonPoint = Place("PrisonPoint", {0, 0, 3});
      cell->PrisonDoor = Place("Door", {1, 0, 0});
      hub->prisonManager = {cell};
    }
    Tick();
  }
  // The angle may be read as 296 instead of -64; DeltaAngle turns both into -64.
  float DoorYaw() const { return Mathf::DeltaAngle(0, cell->PrisonDoor->localEulerAngles().y); }
  // A raid on this cell that has caught w: an officer standing on the catch point arrives at
  // once and takes the current worker.
  void Catch(WorkerInventory* w) {
    GameObject* officer = GameObject::Create("Officer");
    officer->transform()->SetPosition(police->WorkerCaughtPoint->position());
    police->PoliceManAgent = officer->AddComponent<NavMeshAgent>();
    police->PerformPoliceRaid();
    ASSERT_EQ(police->CaughtWorker(), w);
    ASSERT_EQ(police->SelectedPrisonManager.get(), cell);
  }
  PrisonManager* cell = nullptr;
};

TEST_F(PrisonManagerTest, TheCaughtWorkerOpensTheDoorAndIsSentToThePrisonPoint) {
  EXPECT_NEAR(DoorYaw(), -64, 1e-3f);
  WorkerInventory* w = MakeWorker(ItemType::Stolen);
  Catch(w);

  cell->OnTriggerEnter(BodyOf(w));
  EXPECT_TRUE(cell->isDoorOpenValue());
  EXPECT_EQ(w->CurrentTargetPos.get(), cell->PrisonPoint.get());
  Run(1.0f / 6);  // the swing's first step ran on entry: 11 of its 20 steps are done
  // -64 * 0.45 is -28.8. One step is 3.2 degrees, so a margin of 2 still catches a swing that is a
  // step off.
  EXPECT_NEAR(DoorYaw(), -64 * (1 - 0.55f), 2);
  Run(0.25f);
  EXPECT_NEAR(DoorYaw(), 0, 1e-3f);

  cell->OnTriggerExit(BodyOf(w));
  EXPECT_FALSE(cell->isDoorOpenValue());
  Run(0.4f);
  EXPECT_NEAR(DoorYaw(), -64, 1e-3f);
}

TEST_F(PrisonManagerTest, InAndOutWithinAThirdOfASecondLeavesTheDoorClosed) {
  WorkerInventory* w = MakeWorker(ItemType::Stolen);
  Catch(w);

  cell->OnTriggerEnter(BodyOf(w));
  Run(0.1f);
  // The opening swing has done about seven of its 20 steps here. It must give way to the closing
  // one, or the door could end up open.
  cell->OnTriggerExit(BodyOf(w));
  Run(0.5f);
  EXPECT_NEAR(DoorYaw(), -64, 1e-3f);
}

TEST_F(PrisonManagerTest, TheDoorIgnoresAnyoneButTheCaughtWorker) {
  WorkerInventory* passer = MakeWorker(ItemType::Legit);
  cell->OnTriggerEnter(BodyOf(passer));  // no raid running
  EXPECT_FALSE(cell->isDoorOpenValue());
  EXPECT_NE(passer->CurrentTargetPos.get(), cell->PrisonPoint.get());
  // Half a second outlasts a full swing, so a door wrongly set moving would show.
  Run(0.5f);
  EXPECT_NEAR(DoorYaw(), -64, 1e-3f);
}

}  // namespace
}  // namespace rr::checkpoint::test
