#include <cmath>
#include <vector>

#include "tests/engine/navigation/nav_test_scene.h"

namespace rr {
namespace {

class NavMeshObstacleTest : public NavScene {
 protected:
  // A corridor 4 m wide along x, with a gate across it at x = 0.
  void Corridor(bool carving) {
    Ground(30, 4);
    gate = Gate({0, 1, 0}, {1, 2, 6}, carving);
    ASSERT_TRUE(Bake());
  }
  NavMeshObstacle* gate = nullptr;
  const Vector3 west{-10, 0, 0}, east{10, 0, 0};
};

TEST_F(NavMeshObstacleTest, ACarvingGateBlocksTheCorridorWithinAFrameAndOpensAgain) {
  Corridor(false);
  EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathComplete);
  for (int round = 0; round < 3; ++round) {
    gate->carving = true;
    Tick();
    EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathPartial);
    NavMeshPath path;
    NavMesh::CalculatePath(west, east, NavMesh::AllAreas, path);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().x, -0.9f) << "ends before the gate, widened by the agent radius";
    gate->carving = false;
    Tick();
    EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathComplete);
  }
  // Disabling the component or deactivating its object opens the gate too.
  gate->carving = true;
  Tick();
  gate->SetEnabled(false);
  Tick();
  EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathComplete);
  gate->SetEnabled(true);
  Tick();
  EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathPartial);
  gate->gameObject()->SetActive(false);
  Tick();
  EXPECT_EQ(PathStatus(west, east), NavMeshPathStatus::PathComplete);
}

TEST_F(NavMeshObstacleTest, AgentsReplanWhenAGateClosesAndOpens) {
  Corridor(false);
  NavMeshAgent* agent = Agent(west);
  ASSERT_TRUE(agent->SetDestination(east));
  Tick(30);
  gate->carving = true;
  Tick();
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(TickUntil([&] { return agent->remainingDistance() < 0.05f; }, 60 * 10));
  EXPECT_LT(agent->transform()->position().x, -0.9f) << "waits at the gate";
  gate->carving = false;
  Tick();
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_TRUE(TickUntil([&] { return agent->remainingDistance() < 0.05f; }, 60 * 10));
  EXPECT_NEAR(agent->transform()->position().x, east.x, 0.1f);
}

TEST_F(NavMeshObstacleTest, AnAgentWithoutAutoRepathStopsAtTheBreak) {
  Corridor(false);
  NavMeshAgent* agent = Agent(west);
  agent->autoRepath = false;
  ASSERT_TRUE(agent->SetDestination(east));
  Tick(30);
  gate->carving = true;
  Tick(60 * 8);
  EXPECT_LT(agent->transform()->position().x, -0.9f);
  gate->carving = false;
  Tick(60 * 3);
  EXPECT_LT(agent->transform()->position().x, -0.9f) << "nothing re-planned the broken path";
}

TEST_F(NavMeshObstacleTest, AMovedOrTurnedGateIsCarvedWhereItNowIs) {
  Ground(30, 30);
  gate = Gate({0, 1, 0}, {8, 2, 1}, true);  // a wall 8 m along x
  ASSERT_TRUE(Bake());
  NavMeshHit hit;
  auto walkable = [&](const Vector3& p) { return NavMesh::SamplePosition(p, hit, 0.3f, NavMesh::AllAreas); };
  EXPECT_FALSE(walkable({3, 0, 0}));
  EXPECT_TRUE(walkable({0, 0, 3}));
  gate->transform()->SetEulerAngles({0, 90, 0});  // now 8 m along z
  Tick();
  EXPECT_TRUE(walkable({3, 0, 0}));
  EXPECT_FALSE(walkable({0, 0, 3}));
  gate->transform()->SetPosition({6, 1, 6});
  Tick();
  EXPECT_TRUE(walkable({0, 0, 3}));
  EXPECT_FALSE(walkable({6, 0, 9}));
  gate->shape = NavMeshObstacleShape::Capsule;
  gate->radius = 1;
  Tick();
  EXPECT_TRUE(walkable({6, 0, 9}));
  EXPECT_FALSE(walkable({6, 0, 6}));
}

TEST_F(NavMeshObstacleTest, CarvingThousandsOfTimesLeaksNoObstacleSlots) {
  Ground(30, 4);
  NavMeshBuildSettings s = Settings();
  s.maxObstacles = 4;  // a leak of a few slots would show at once
  NavMeshObstacle* inside = Gate({0, 1, 0}, {1, 2, 6}, false);
  NavMeshObstacle* outside = Gate({500, 1, 500}, {1, 2, 6}, false);  // beyond every tile
  ASSERT_TRUE(NavMesh::Bake(s));

  for (int i = 0; i < 1500; ++i) {
    inside->carving = outside->carving = (i % 2 == 0);
    if (i % 100 == 50) outside->transform()->SetPosition({-500.0f - i, 1, 0});
    Tick();
    ASSERT_EQ(Navigation().obstacleSlotsInUse(), i % 2 == 0 ? 1 : 0) << "after toggle " << i;
  }
  // Obstacles made and destroyed while carving, some within one frame. A destroy lands at
  // the end of its frame; the cut goes in the frame after.
  for (int i = 0; i < 500; ++i) {
    NavMeshObstacle* a = Gate({-5, 1, 0}, {1, 2, 6}, true);
    NavMeshObstacle* b = Gate({700, 1, 0}, {1, 2, 6}, true);
    if (i % 2) Tick();
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    Tick(2);
    ASSERT_EQ(Navigation().obstacleSlotsInUse(), 0) << "after pair " << i;
  }
  // Every slot is still free to use.
  std::vector<NavMeshObstacle*> gates;
  for (int i = 0; i < s.maxObstacles; ++i) gates.push_back(Gate({-12.0f + 6 * i, 1, 0}, {1, 2, 6}, true));
  Tick();
  EXPECT_EQ(Navigation().obstacleSlotsInUse(), s.maxObstacles);
  EXPECT_EQ(PathStatus({-14, 0, 0}, {14, 0, 0}), NavMeshPathStatus::PathPartial);
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(NavMeshObstacleTest, AGateWiderThanATileIsCutInPieces) {
  Ground(40, 24);
  NavMeshObstacle* wall = Gate({0, 1, 0}, {1, 2, 30}, true);  // across the floor and many 5 m tiles
  wall->transform()->SetEulerAngles({0, 30, 0});
  ASSERT_TRUE(Bake());
  EXPECT_GT(Navigation().obstacleSlotsInUse(), 1);
  EXPECT_EQ(PathStatus({-10, 0, 0}, {10, 0, 0}), NavMeshPathStatus::PathPartial);
  EXPECT_EQ(PathStatus({-10, 0, -10}, {10, 0, 10}), NavMeshPathStatus::PathPartial);
  NavMeshHit hit;
  // Along the wall's length (z turned by 30 degrees toward x) the mesh is cut all the way.
  for (float along = -14; along <= 14; along += 2) {
    Vector3 p(std::sin(30 * Mathf::Deg2Rad) * along, 0, std::cos(30 * Mathf::Deg2Rad) * along);
    EXPECT_FALSE(NavMesh::SamplePosition(p, hit, 0.2f, NavMesh::AllAreas)) << "at " << along;
  }
  EXPECT_EQ(log.Entries().size(), 0u);
}

}  // namespace
}  // namespace rr
