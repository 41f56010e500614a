/*
 * Puts a pet on a baked navigation mesh and checks where it walks, how it treats the laser gate of
 * its player's base, and what it does when a part is missing or the current character changes.
 * SetUp builds the scene and bakes it, and each test then adds its pets with MakePet. A first tick
 * lets a pet set itself up before its agent, gates or enabled state are read.
 */
#include "game/raid/world/pet_companion_controller.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "game/raid/bases/laser_barrier_controller.h"
#include "tests/game/raid/raid_test_support.h"
#include "tests/game/raid/world/world_fixture.h"

namespace rr::testing {
namespace {

class PetCompanionControllerTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    {
      World::BuildScope scope(world);
      test::MakeGround(0, {60, 1, 60});
    }
    player = MakePlayer({0, 0, 5});
    home = MakeBase("PlayerBase", player, 1, {}, {0, 0, -10});
    {
      World::BuildScope scope(world);
      GameObject* g = GameObject::Create("Gate", home->transform());
      g->transform()->SetLocalPosition({0, 0, 3});
      gateObstacle = g->AddComponent<NavMeshObstacle>();
      GameObject* laser = GameObject::Create("Laser", g->transform());
      gate = g->AddComponent<LaserBarrierController>();
      gate->laserVisual = laser;
      gate->gateCollider = laser->AddComponent<BoxCollider>();
      // This single entry is what the first test expects to find in the pet's Gates().
      home->LaserGates.emplace_back(gate);
    }
    world.Tick(0.02f);
    // Baking comes last because the ground and the player's body have to exist to shape the mesh.
    // A failed bake is fatal here, so the test body is skipped instead of failing later on a pet
    // that can't walk.
    ASSERT_TRUE(NavMesh::Bake());
  }
  // Each flag leaves out one thing the pet needs, for the test of its error messages.
  PetCompanionController* MakePet(const Vector3& at, bool withAgent = true, bool withPlayer = true) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Pet");
    g->transform()->SetPosition(at);
    if (withAgent) {
      auto* agent = g->AddComponent<NavMeshAgent>();
      agent->speed = 5;
      // At 40 units/s² the agent reaches its speed of 5 in 0.125 s and can brake within about 0.16
      // units, well inside the stopping distance of 0.5.
      agent->acceleration = 40;
      agent->radius = 0.25f;
    }
    auto* anim = g->AddComponent<Animator>();
    auto controller = std::make_shared<AnimatorController>("Pet");
    controller->AddFloat("Speed");
    anim->SetRuntimeAnimatorController(controller);
    auto* pet = g->AddComponent<PetCompanionController>();
    pet->petAnimator = anim;
    if (withPlayer) pet->player = player;
    return pet;
  }

  PlayerCharacterController* player = nullptr;
  HomeBaseZone* home = nullptr;
  LaserBarrierController* gate = nullptr;
  NavMeshObstacle* gateObstacle = nullptr;
};

TEST_F(PetCompanionControllerTest, ItWalksToAPointBehindThePlayerAndStopsWithinHalfAUnit) {
  player->transform()->SetRotation(Euler(0, 90, 0));  // facing +x: the goal is one unit to -x
  PetCompanionController* pet = MakePet({-6, 0, 10});
  world.Tick(0.02f);
  EXPECT_LT(Distance(pet->FollowPoint(), Vector3(-1, 0, 5)), 1e-4f);
  EXPECT_FLOAT_EQ(pet->agent->stoppingDistance, 0.5f);
  EXPECT_TRUE(pet->agent->autoRepath);
  ASSERT_EQ(pet->Gates().size(), 1u);

  // The straight way from (-6, 0, 10) to (-1, 0, 5) is about 7.1 units, or some 1.4 s at speed 5.
  // After one second the pet is still running, and after five it has long arrived.
  Run(1);
  EXPECT_GT(pet->petAnimator->GetFloat("Speed"), 0.2f);  // running
  Run(4);
  // The goal's nearest mesh point sits a little aside: the player's own body is baked as an obstacle.
  const Vector3 goal = pet->agent->destination();
  // Heights are set to 0 on both sides so that only the distance along the ground counts.
  EXPECT_LT(Distance(Vector3(goal.x, 0, goal.z), Vector3(-1, 0, 5)), 0.3f);
  const Vector3 at = pet->transform()->position();
  const float left = Distance(Vector3(at.x, 0, at.z), Vector3(goal.x, 0, goal.z));
  EXPECT_LE(left, 0.5f + 1e-3f);
  EXPECT_GT(left, 0.2f);  // stopped short of it
  EXPECT_LT(Magnitude(pet->agent->velocity()), 0.05f);
}

TEST_F(PetCompanionControllerTest, NearAClosedGateItsCarvingIsOffAndFartherOn) {
  PetCompanionController* pet = MakePet({0, 0, 10});
  world.Tick(0.02f);
  home->SetLaserActive(true);
  const Vector3 gateAt = gate->transform()->position();
  struct Case {
    float distance;
    bool carving;
  };
  // The limit of 3 belongs to the far side: 2.9 turns carving off and 3.0 turns it on. Near and
  // far cases alternate, so each must undo the one before and a value left over can't pass.
  for (const Case& c : {Case{2.9f, false}, Case{3.0f, true}, Case{1.0f, false}, Case{4.5f, true}}) {
    SCOPED_TRACE(c.distance);
    pet->agent->SetEnabled(false);  // held in place
    pet->transform()->SetPosition(gateAt + Vector3(c.distance, 0, 0));
    pet->HandleGateLogic();
    EXPECT_EQ(gateObstacle->carving, c.carving);
  }
  // The last case left carving on, so the false expected below shows that it went off with the
  // gate open, although the same 4.5 units switch it on for a closed one.
  home->SetLaserActive(false);
  pet->transform()->SetPosition(gateAt + Vector3(4.5f, 0, 0));
  pet->HandleGateLogic();
  EXPECT_FALSE(gateObstacle->carving);  // an open gate is left alone
}

TEST_F(PetCompanionControllerTest, APetWithoutAgentOrPlayerLogsAndStaysOff) {
  // The capture must exist before the tick in which the pets log.
  LogCapture log;
  PetCompanionController* noAgent = MakePet({3, 0, 10}, false);
  PetCompanionController* noPlayer = MakePet({-3, 0, 10}, true, false);
  world.Tick(0.02f);
  EXPECT_TRUE(log.Contains("[PetFollow] Missing NavMeshAgent!"));
  EXPECT_TRUE(log.Contains("[PetFollow] Missing Player reference!"));
  EXPECT_FALSE(noAgent->enabled());
  EXPECT_FALSE(noPlayer->enabled());
}

TEST_F(PetCompanionControllerTest, ItFollowsWhicheverCharacterIsCurrent) {
  MakeHud();
  PlayerCharacterController* other = MakePlayer({8, 0, 0});
  // This base gets no gates on purpose: the gate list going from one entry to none shows that the
  // pet dropped the first base's gates along with its player.
  HomeBaseZone* otherHome = MakeBase("OtherBase", other, 1, {}, {10, 0, -10});
  PetCompanionController* pet = MakePet({0, 0, 10});
  world.Tick(0.02f);
  // MakePet gave the pet the first player, so only this change of the current character can make
  // it follow the other one.
  game->CurrentPlayerSteal = other;
  world.Tick(0.02f);
  EXPECT_EQ(pet->player.get(), other);
  EXPECT_TRUE(pet->Gates().empty());  // the other base has no gates
  (void)otherHome;
}

}  // namespace
}  // namespace rr::testing
