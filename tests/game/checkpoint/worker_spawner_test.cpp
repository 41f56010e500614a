/*
 * Drives the worker spawner inside the checkpoint hub that the base fixture builds. A timed or
 * direct spawn puts a worker at the spawn point, and if it carries an inventory, the spawner wires
 * in its destinations and makes it the hub's current worker. Clearing returns the worker to a pool
 * for the next spawn.
 */
#include "game/checkpoint/worker_spawner.h"

#include <gtest/gtest.h>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class WorkerSpawnerTest : public CheckpointTest {
 protected:
  static Prefab WorkerLook(const char* name) {
    // The inventory is added disabled, yet GetComponent still finds it, which the wiring checks
    // below rely on.
    return {name, [](GameObject& root) { root.AddComponent<WorkerInventory>()->SetEnabled(false); }};
  }
};

TEST_F(WorkerSpawnerTest, OneWorkerComesOneSecondAfterTheStartWithItsPlaces) {
  BuildHub();
  spawner->workerPrefab = {WorkerLook("Ann"), WorkerLook("Bo")};
  scanner->isFlashing = true;
  scanner->redLight->SetActive(true);
  // BuildHub's first frame started the spawner; its call is due one second later.
  Run(0.95f);
  EXPECT_FALSE(spawner->CurrentWorker);
  Run(0.1f);
  GameObject* worker = spawner->CurrentWorker.get();
  ASSERT_NE(worker, nullptr);
  EXPECT_TRUE(worker->name == "Ann" || worker->name == "Bo");
  EXPECT_EQ(worker->transform()->position(), spawner->spawnPoint->position());
  auto* inventory = worker->GetComponent<WorkerInventory>();
  EXPECT_EQ(hub->CurrentWorker.get(), inventory);
  EXPECT_EQ(inventory->spawner.get(), spawner);
  EXPECT_EQ(inventory->storeDestination.get(), storeSpot);
  EXPECT_EQ(inventory->PayDestination.get(), payPoint);
  EXPECT_EQ(inventory->exitDestination.get(), exitPoint);
  EXPECT_EQ(inventory->ShowerDestination.get(), showerPoint);
  EXPECT_FALSE(scanner->isFlashing);
  EXPECT_TRUE(scanner->redLight->activeSelf());  // the lamps freeze as they were
  // Three more seconds bring no second worker, so the timed call fires once and does not repeat.
  Run(3);
  EXPECT_EQ(CountObjects("Ann") + CountObjects("Bo"), 1);
}

TEST_F(WorkerSpawnerTest, APooledWorkerIsReusedAndAnEmptyPoolSpawnsNothing) {
  BuildHub();
  spawner->workerPrefab = {WorkerLook("Ann")};
  spawner->SpawnWorker();
  GameObject* first = spawner->CurrentWorker.get();
  spawner->ClearCurrentWorker();
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(spawner->CurrentWorker);
  spawner->SpawnWorker();
  EXPECT_EQ(spawner->CurrentWorker.get(), first);
  EXPECT_TRUE(first->activeSelf());
  // Both spawns used prefab 0, and its pool still holds one object, so the second spawn created
  // nothing.
  EXPECT_EQ(spawner->workerPool[0].size(), 1u);

  spawner->workerPrefab.clear();
  spawner->ClearCurrentWorker();
  spawner->SpawnWorker();
  EXPECT_FALSE(spawner->CurrentWorker);
}

TEST_F(WorkerSpawnerTest, AWorkerWithoutInventoryIsPlacedButNotCurrent) {
  BuildHub();
  spawner->workerPrefab = {{"Statue", [](GameObject&) {}}};
  spawner->SpawnWorker();
  // The spawner tracks whatever it placed, while the hub's current worker is an inventory and so
  // stays empty here.
  EXPECT_TRUE(spawner->CurrentWorker);
  EXPECT_FALSE(hub->CurrentWorker);
}

}  // namespace
}  // namespace rr::checkpoint::test
