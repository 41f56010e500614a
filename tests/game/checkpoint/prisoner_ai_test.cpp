/*
 * Measures where a roaming prisoner may go and how its animation alternates between walking and
 * resting. A helper builds a trigger box as the floor and an agent that refers to it. The tests
 * then change the margin or move the box and look at the points drawn, the fallback message or the
 * animator state. The mesh is baked during set-up, before the box exists, so moving the box later
 * leaves the walkable ground at its height near 0.
 */
#include "game/checkpoint/prisoner_ai.h"

#include <gtest/gtest.h>

#include "tests/game/checkpoint/checkpoint_fixture.h"

namespace rr::checkpoint::test {
namespace {

class PrisonerAITest : public CheckpointTest {
 protected:
  void SetUp() override {
    CheckpointTest::SetUp();
    BakeFloor();
  }
  // SetSize takes full extents, so the half-size is doubled: {15, 0.4, 20} gives a box of 30 x 0.8
  // x 40 centred at height 0.1. The box is kept in the fixture so that a test can move it after
  // the prisoner has been given it.
  PrisonerAI* Prisoner(const Vector3& floorHalfSize, const Vector3& at = Vec3::zero) {
    World::BuildScope scope(world);
    GameObject* floorObject = GameObject::Create("Floor");
    floorObject->transform()->SetPosition({0, 0.1f, 0});
    floor = floorObject->AddComponent<BoxCollider>();
    floor->SetSize(floorHalfSize * 2.0f);
    floor->SetIsTrigger(true);
    GameObject* g = GameObject::Create("Prisoner");
    g->transform()->SetPosition(at);
    g->AddComponent<Animator>()->SetRuntimeAnimatorController(WalkerController());
    g->AddComponent<NavMeshAgent>();
    auto* ai = g->AddComponent<PrisonerAI>();
    ai->FloorCollider = floor;
    return ai;
  }
  BoxCollider* floor = nullptr;
};

// A floor of half-size 15 x 20 leaves a radius of 15 - 10 = 5 round its centre.
TEST_F(PrisonerAITest, FloorPointsLieWithinTheMarginOfTheFloor) {
  PrisonerAI* ai = Prisoner({15, 0.4f, 20});
  float farthest = 0;
  for (int i = 0; i < 200; ++i) {
    const Vector3 p = ai->GetRandomNavMeshPointWithinFloor();
    farthest = std::max(farthest, Magnitude(Vector3(p.x, 0, p.z)));
    EXPECT_NEAR(p.y, 0, 0.2f);
  }
  // The upper bound allows 0.05 of slack on the radius of 5. The lower bound fails if the points
  // merely cluster round the centre instead of using the disc.
  EXPECT_LE(farthest, 5.05f);
  EXPECT_GT(farthest, 4.0f);

  ai->floorMargin = 8;  // half-size 15 - 8 over a floor 0.8 tall: still a disc of 7
  const Vector3 p = ai->GetRandomNavMeshPointWithinFloor();
  EXPECT_LE(Magnitude(Vector3(p.x, 0, p.z)), 7.05f);
}

TEST_F(PrisonerAITest, AMarginWiderThanTheFloorMirrorsThePointsCloseToTheCentre) {
  PrisonerAI* ai = Prisoner({8, 0.4f, 8});  // radius 8 - 10 = -2
  for (int i = 0; i < 50; ++i) EXPECT_LE(Magnitude(ai->GetRandomNavMeshPointWithinFloor()), 2.05f);
}

TEST_F(PrisonerAITest, WithNoMeshNearTheFloorTheCentreIsTheFallback) {
  PrisonerAI* ai = Prisoner({2, 0.4f, 2});
  floor->transform()->SetPosition({0, 30, 0});  // a floor far above the mesh
  EXPECT_EQ(ai->GetRandomNavMeshPointWithinFloor(), floor->worldGeometry().WorldBounds().center);
  // This must be checked before the second half of the test, which makes the same message appear
  // in the log.
  EXPECT_FALSE(log.Contains("Using fallback NavMesh point near FloorCollider center."));

  // At 1.5 the box spans heights 1.1 to 1.9, so ground at 0 lies outside it although the centre is
  // near enough to find the mesh. The result is therefore a point on the mesh, not the raw centre.
  floor->transform()->SetPosition({0, 1.5f, 0});  // reachable centre, but never level with it
  const Vector3 p = ai->GetRandomNavMeshPointWithinFloor();
  EXPECT_TRUE(log.Contains("Using fallback NavMesh point near FloorCollider center."));
  EXPECT_NEAR(p.y, 0, 0.2f);
}

TEST_F(PrisonerAITest, RoamingWalksThenRestsForTheRestOfTheScene) {
  PrisonerAI* ai = Prisoner({6, 0.4f, 6});
  ai->floorMargin = 1;
  Tick();
  ai->StartRoaming();
  ai->StartRoaming();  // already roaming: one sequence
  auto* animator = ai->GetComponent<Animator>();
  int walking = 0, resting = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    Tick();
    const std::string state = animator->GetCurrentAnimatorStateInfo(0).name;
    walking += state == "Walk";
    resting += state == "policeIdle";
  }
  EXPECT_TRUE(ai->isRoaming);
  EXPECT_GT(walking, 60);
  EXPECT_GT(resting, 60 * 8);  // each rest lasts 2 to 4 s
  // Half-size 6 less a margin of 1 gives a radius of 5, so the bound of 6 leaves room for the
  // agent's movement.
  EXPECT_LE(Magnitude(ai->transform()->position()), 6.0f);

  ai->SetEnabled(false);
  EXPECT_FALSE(ai->isRoaming);
}

}  // namespace
}  // namespace rr::checkpoint::test
