#include <cmath>

#include "engine/physics/rigidbody.h"
#include "tests/engine/navigation/nav_test_scene.h"

namespace rr {
namespace {

using NavMeshTest = NavScene;

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinTheDistanceAndFailsBeyondIt) {
  Ground(10, 10);  // walkable to 0.5 m (the agent radius) inside its edge: x and z within ±4.5
  ASSERT_TRUE(Bake());

  struct Case {
    Vector3 point;
    float maxDistance;
    bool found;
    Vector3 expected;  // x and z of the hit
  };
  const Case cases[] = {
      {{1, 1, 2}, 2.0f, true, {1, 0, 2}},        // above the floor: straight down
      {{1, 1, 2}, 0.5f, false, {}},              // ... but not that close
      {{8, 0, 0}, 4.0f, true, {4.5f, 0, 0}},     // beyond the edge: to the edge
      {{8, 0, 0}, 3.0f, false, {}},
      {{7, 0, 7}, 4.0f, true, {4.5f, 0, 4.5f}},  // beyond a corner: to the corner
      {{0, -5, 0}, 4.0f, false, {}},             // under the floor, out of reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y << "," << c.point.z << " within "
                                    << c.maxDistance);
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance, NavMesh::AllAreas), c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!c.found) {
      EXPECT_TRUE(std::isinf(hit.distance));
      continue;
    }
    EXPECT_NEAR(hit.position.x, c.expected.x, 0.3f);
    EXPECT_NEAR(hit.position.z, c.expected.z, 0.3f);
    EXPECT_GE(hit.position.y, -0.01f);
    EXPECT_LE(hit.position.y, 0.25f);  // the floor, within a voxel
    EXPECT_NEAR(hit.distance, Distance(c.point, hit.position), 1e-4f);
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_EQ(hit.mask, 1 << NavMesh::WalkableArea);
  }
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({1, 0.5f, 2}, hit, 2.0f, 0)) << "no area allowed";
}

TEST_F(NavMeshTest, SamplePositionReachesFarWithoutSearchingEmptySpace) {
  Ground(10, 10);
  ASSERT_TRUE(Bake());
  // A search box far wider than the level is cut down to it, so these answer at once.
  for (float reach : {1e5f, 1e9f, Mathf::Infinity}) {
    SCOPED_TRACE(reach);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({500, 0, 0}, hit, reach, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 4.5f, 0.3f);
    EXPECT_NEAR(hit.position.z, 0.0f, 0.3f);
    EXPECT_NEAR(hit.distance, Distance(Vector3(500, 0, 0), hit.position), 1e-3f);
    ASSERT_TRUE(NavMesh::SamplePosition({1, 1, 2}, hit, reach, NavMesh::AllAreas));  // the box holds the level
    EXPECT_NEAR(hit.position.x, 1.0f, 0.3f);
    EXPECT_NEAR(hit.position.z, 2.0f, 0.3f);
  }
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({500, 0, 0}, hit, 400.0f, NavMesh::AllAreas));
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(NavMeshTest, OnlyStaticSolidCollidersOnTheChosenLayersAreBaked) {
  Ground(30, 6);
  Box({0, 0.5f, 0}, {3, 1, 3}, "Obstacle");  // a platform too high to climb; its top walkable only if its layer is
  // Walls across the strip that must not count: a trigger, a moving body, an ignored layer.
  Box({-8, 1, 0}, {1, 2, 6})->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Box({-4, 1, 0}, {1, 2, 6})->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Box({4, 1, 0}, {1, 2, 6}, "UI");
  Box({8, 1, 0}, {1, 2, 6}, "Obstacle");  // this one blocks

  NavMeshBuildSettings s = Settings();
  s.walkableLayers = LayerMask::GetMask({"Ground"});
  s.obstacleLayers = LayerMask::GetMask({"Obstacle"});
  ASSERT_TRUE(NavMesh::Bake(s));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 1, 0}, hit, 0.5f, NavMesh::AllAreas)) << "platform top is not walkable";
  EXPECT_EQ(PathStatus({-12, 0, 0}, {6, 0, 0}), NavMeshPathStatus::PathComplete);
  EXPECT_EQ(PathStatus({-12, 0, 0}, {12, 0, 0}), NavMeshPathStatus::PathPartial);

  s.walkableLayers |= s.obstacleLayers;
  ASSERT_TRUE(NavMesh::Bake(s));
  ASSERT_TRUE(NavMesh::SamplePosition({0, 1, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 1.05f, 0.1f) << "platform top is walkable once its layer is";
}

TEST_F(NavMeshTest, ASceneBuilderBakesBeforeItsObjectsWake) {
  NavMeshAgent* agent = nullptr;
  {
    World::BuildScope build(world);
    Ground(20, 20);
    Box({0, 1, 0}, {1, 2, 6})->GetComponent<BoxCollider>()->SetEnabled(false);  // left out
    ASSERT_TRUE(Bake());
    agent = Agent({-5, 0, 0});
    EXPECT_FALSE(agent->isOnNavMesh());  // not enabled yet
  }
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_EQ(PathStatus({-5, 0, 0}, {5, 0, 0}), NavMeshPathStatus::PathComplete);
  NavMeshPath path;
  NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, NavMesh::AllAreas, path);
  EXPECT_EQ(path.corners.size(), 2u) << "straight through where the disabled wall is";
}

TEST_F(NavMeshTest, CalculatePathGoesAroundAWallAndFailsForEndsOffTheMesh) {
  Ground(20, 20);
  Box({0, 1, -2}, {1, 2, 14});  // wall along z from -9 to 5; the way round is by z = +6
  ASSERT_TRUE(Bake());

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-4, 0, 0}, {4, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().x, -4, 0.05f);
  EXPECT_NEAR(path.corners.back().x, 4, 0.05f);
  float length = 0;
  for (std::size_t i = 1; i < path.corners.size(); ++i) {
    length += Distance(path.corners[i - 1], path.corners[i]);
    // No leg crosses the wall's line inside the wall.
    const Vector3 a = path.corners[i - 1], b = path.corners[i];
    if ((a.x < 0) != (b.x < 0)) {
      float z = a.z + (b.z - a.z) * (0 - a.x) / (b.x - a.x);
      EXPECT_GT(z, 5.0f);
    }
  }
  EXPECT_GT(length, 2 * std::sqrt(16.0f + 25.0f));

  EXPECT_FALSE(NavMesh::CalculatePath({-4, 0, 0}, {40, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners.empty());
  EXPECT_FALSE(NavMesh::CalculatePath({NAN, 0, 0}, {4, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_FALSE(NavMesh::CalculatePath({-4, 0, 0}, {INFINITY, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(log.CountContaining("CalculatePath"), 1u);
}

TEST_F(NavMeshTest, BadSettingsOrNothingToBakeFailWithOneLineAndKeepTheOldMesh) {
  EXPECT_FALSE(Bake());
  EXPECT_FALSE(NavMesh::hasMesh());
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);

  Ground(10, 10);
  ASSERT_TRUE(Bake());
  const auto triangles = NavMesh::DebugGeometry().triangles.size();
  NavMeshBuildSettings bad[7] = {Settings(), Settings(), Settings(), Settings(), Settings(), Settings(), Settings()};
  bad[0].agentRadius = NAN;
  bad[1].cellSize = 0;
  bad[2].tileSize = 4;
  bad[3].agentSlope = 95;
  // Agents more voxels across or tall than a tile's voxel counts hold (a layout's slip).
  bad[4].agentRadius = 4294967296.0f;
  bad[5].agentHeight = 1e9f;
  bad[6].agentClimb = 1e12f;
  for (const auto& s : bad) EXPECT_FALSE(NavMesh::Bake(s));
  EXPECT_EQ(log.Count(LogLevel::Error), 1u + std::size(bad));
  EXPECT_TRUE(NavMesh::hasMesh());
  EXPECT_EQ(NavMesh::DebugGeometry().triangles.size(), triangles);

  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({NAN, 0, 0}, hit, 1, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, -1, NavMesh::AllAreas));
  EXPECT_EQ(log.CountContaining("SamplePosition"), 1u);
}

// A box placed absurdly far (a slip in a layout file) once overflowed the count of tiles.
TEST_F(NavMeshTest, ALevelTooWideToTileFailsWithOneLine) {
  Ground(10, 10);
  Box({3e38f, 0, 0}, {1, 1, 1});
  EXPECT_FALSE(Bake());
  EXPECT_EQ(log.CountContaining("too large"), 1u);
}

TEST_F(NavMeshTest, DebugGeometryShowsTheFloorAndTheObstacles) {
  Ground(10, 10);
  NavMeshObstacle* gate = Gate({0, 1, 0}, {1, 2, 3}, false);
  NavMeshObstacle* capsule = Gate({3, 1, 3}, {1, 1, 1}, false);
  capsule->shape = NavMeshObstacleShape::Capsule;
  ASSERT_TRUE(Bake());
  auto floorArea = [] {
    NavMeshDebugGeometry g = NavMesh::DebugGeometry();
    EXPECT_EQ(g.triangles.size() % 3, 0u);
    float area = 0;
    for (std::size_t i = 0; i + 2 < g.triangles.size(); i += 3) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_LE(std::fabs(g.triangles[i + k].x), 4.6f);
        EXPECT_LE(std::fabs(g.triangles[i + k].z), 4.6f);
        EXPECT_NEAR(g.triangles[i + k].y, 0.1f, 0.15f);
      }
      area += 0.5f * Magnitude(Cross(g.triangles[i + 1] - g.triangles[i], g.triangles[i + 2] - g.triangles[i]));
    }
    return area;
  };
  const float open = floorArea();
  EXPECT_NEAR(open, 81, 3.0f);  // 10 x 10 less the agent radius all round
  gate->carving = true;
  Tick();
  // The gate, 1 x 3, widened by the radius to 2 x 4 (and rounded out to whole voxels).
  EXPECT_NEAR(open - floorArea(), 8, 3.0f);

  NavMeshDebugGeometry g = NavMesh::DebugGeometry();
  ASSERT_EQ(g.obstacles.size(), 2u);
  EXPECT_EQ(g.obstacles[0].shape, NavMeshObstacleShape::Box);
  EXPECT_TRUE(g.obstacles[0].carving);
  EXPECT_EQ(g.obstacles[0].halfExtents, Vector3(0.5f, 1, 1.5f));
  EXPECT_EQ(g.obstacles[1].shape, NavMeshObstacleShape::Capsule);
  EXPECT_FALSE(g.obstacles[1].carving);
  EXPECT_EQ(g.obstacles[1].center, Vector3(3, 1, 3));
}

}  // namespace
}  // namespace rr
