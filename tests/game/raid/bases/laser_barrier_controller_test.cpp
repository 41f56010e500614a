/*
 * Builds laser gates in a small world and checks what a gate does to three things: its laser
 * object, the carving of its nav mesh obstacle and the collision between its body and its owner. A
 * gate listed in a zone's LaserGates takes its owner and its on/off state from that zone, so most
 * tests build both in one scope and tick once before looking. After that the state changes through
 * LockBase, SetLaserActive or OnOwnerChanged.
 */
#include "game/raid/bases/laser_barrier_controller.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/physics.h"
#include "tests/game/raid/economy_fixture.h"

namespace rr::testing {
namespace {

class LaserBarrierControllerTest : public EconomyFixture {
 protected:
  // A gate whose solid body lies on its laser, so the body goes with the laser.
  LaserBarrierController* MakeGate(HomeBaseZone* zone = nullptr) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Gate");
    obstacle = g->AddComponent<NavMeshObstacle>();
    GameObject* laser = GameObject::Create("Laser", g->transform());
    body = laser->AddComponent<BoxCollider>();
    auto* gate = g->AddComponent<LaserBarrierController>();
    gate->laserVisual = laser;
    gate->gateCollider = body;
    // Without a zone the gate is in no LaserGates list, so nothing hands it an owner; the test of
    // the missing owner depends on that.
    if (zone) zone->LaserGates.emplace_back(gate);
    return gate;
  }
  NavMeshObstacle* obstacle = nullptr;
  BoxCollider* body = nullptr;
};

TEST_F(LaserBarrierControllerTest, TheOwnerAlwaysPassesAndTheGateFollowsItsBase) {
  PlayerCharacterController* player = MakePlayer();
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* zone = nullptr;
  LaserBarrierController* gate = nullptr;
  {
    World::BuildScope scope(world);
    zone = MakeBase("EnemyBase", guard, 1);
    gate = MakeGate(zone);
  }
  world.Tick(0.02f);
  Collider* guardBody = guard->GetComponent<Collider>();
  EXPECT_EQ(gate->ownerBehaviour.get(), guard);
  ASSERT_EQ(gate->ownerColliders.size(), 1u);
  EXPECT_TRUE(Physics::GetIgnoreCollision(guardBody, body));
  // A player who is not the owner must still collide, which shows that the pair is ignored for the
  // owner's colliders and not for the whole body.
  EXPECT_FALSE(Physics::GetIgnoreCollision(playerCollider, body));
  (void)player;

  EXPECT_FALSE(gate->isActive);  // an open base keeps its gates open
  EXPECT_FALSE(gate->laserVisual->activeSelf());
  EXPECT_FALSE(obstacle->carving);

  zone->LockBase(30);
  world.Tick(0.02f);
  EXPECT_TRUE(gate->isActive);
  EXPECT_TRUE(gate->laserVisual->activeSelf());
  EXPECT_TRUE(obstacle->carving);
  // The body sits on the laser object, which has gone from inactive to active since the first
  // check, so the ignored pair has to hold across that switch.
  EXPECT_TRUE(Physics::GetIgnoreCollision(guardBody, body));
}

TEST_F(LaserBarrierControllerTest, TheOwnerPassesInBothStatesAndCarvingFollowsExactlyTheActiveState) {
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* zone = nullptr;
  LaserBarrierController* gate = nullptr;
  {
    World::BuildScope scope(world);
    zone = MakeBase("EnemyBase", guard, 1);
    gate = MakeGate(zone);
  }
  world.Tick(0.02f);
  Collider* guardBody = guard->GetComponent<Collider>();
  // The base is open, so the gate starts inactive and each of the four calls is a real change;
  // both directions run twice to catch a collision pair lost on a later switch.
  for (bool active : {true, false, true, false}) {
    SCOPED_TRACE(active);
    gate->SetLaserActive(active);
    EXPECT_EQ(obstacle->carving, active);
    EXPECT_EQ(gate->laserVisual->activeSelf(), active);
    EXPECT_TRUE(Physics::GetIgnoreCollision(guardBody, body));
  }
}

// A pet near an active gate turns its carving off; the base repeating its lock state every
// frame must not turn it back on.
TEST_F(LaserBarrierControllerTest, TheStateIsAppliedWhenItChangesNotEveryFrame) {
  BaseGuardController* guard = MakeGuard("Guard");
  HomeBaseZone* zone = nullptr;
  LaserBarrierController* gate = nullptr;
  {
    World::BuildScope scope(world);
    zone = MakeBase("EnemyBase", guard, 1);
    gate = MakeGate(zone);
  }
  world.Tick(0.02f);
  zone->LockBase(30);
  world.Tick(0.02f);
  ASSERT_TRUE(gate->isActive);
  ASSERT_TRUE(obstacle->carving);
  obstacle->carving = false;
  Run(0.5f);
  EXPECT_FALSE(obstacle->carving);
  // Off and then on gives two changes; asking for true alone would match the current state and
  // leave carving off.
  zone->SetLaserActive(false);
  zone->SetLaserActive(true);
  EXPECT_TRUE(obstacle->carving);
}

TEST_F(LaserBarrierControllerTest, ASwappedInOwnerPassesTheGatesToo) {
  PlayerCharacterController* first = MakePlayer();
  // MakePlayer points playerCollider at the newest player, so the first one's collider is kept
  // here before the second is made.
  Collider* firstBody = playerCollider;
  HomeBaseZone* zone = nullptr;
  LaserBarrierController* gate = nullptr;
  {
    World::BuildScope scope(world);
    zone = MakeBase("PlayerBase", first, 1);
    gate = MakeGate(zone);
  }
  PlayerCharacterController* second = MakePlayer({3, 0, 0});
  world.Tick(0.02f);
  EXPECT_FALSE(Physics::GetIgnoreCollision(playerCollider, body));
  zone->OnOwnerChanged(second);
  EXPECT_EQ(gate->ownerBehaviour.get(), second);
  EXPECT_TRUE(Physics::GetIgnoreCollision(playerCollider, body));
  // Changing the owner adds the new body without undoing the old pair: both players now pass.
  EXPECT_TRUE(Physics::GetIgnoreCollision(firstBody, body));
}

TEST_F(LaserBarrierControllerTest, AGateWithoutBodyOrVisualStillCarves) {
  BaseGuardController* guard = MakeGuard("Guard");
  LaserBarrierController* gate = nullptr;
  {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("BareGate");
    obstacle = g->AddComponent<NavMeshObstacle>();
    gate = g->AddComponent<LaserBarrierController>();
  }
  world.Tick(0.02f);
  // No zone lists this gate, so the owner is passed in directly, with gateCollider and laserVisual
  // both null.
  gate->Intialize(guard);
  gate->SetLaserActive(true);
  EXPECT_TRUE(obstacle->carving);
  gate->SetLaserActive(false);
  EXPECT_FALSE(obstacle->carving);
}

TEST_F(LaserBarrierControllerTest, WithoutAnOwnerItLogsAndKeepsItsList) {
  LaserBarrierController* gate = MakeGate();
  world.Tick(0.02f);
  LogCapture log;
  gate->SetOwnerColliders();
  EXPECT_TRUE(log.Contains("Owner behaviour is not set for LaserBarrierController."));
  EXPECT_TRUE(gate->ownerColliders.empty());
  EXPECT_EQ(gate->gateCollider.get(), body);
  EXPECT_EQ(gate->navObstacle.get(), obstacle);  // taken from its own object
}

}  // namespace
}  // namespace rr::testing
