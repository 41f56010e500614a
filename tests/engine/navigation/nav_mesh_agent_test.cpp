#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/engine/navigation/nav_test_scene.h"

namespace rr {
namespace {

class NavMeshAgentTest : public NavScene {
 protected:
  // A floor with a wall along z from -9 to 5 between the agent's start and its destination.
  void WallLevel() {
    Ground(20, 20);
    Box({0, 1, -2}, {1, 2, 14});
    ASSERT_TRUE(Bake());
  }
};

TEST_F(NavMeshAgentTest, WalksAroundAWallAndStopsWithinTheStoppingDistance) {
  WallLevel();
  NavMeshAgent* agent = Agent({-4, 0, 0});
  agent->stoppingDistance = 0.5f;
  ASSERT_TRUE(agent->isOnNavMesh());

  ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(agent->destination().x, 4, 0.01f);
  // Along the path round the wall, not the 8 m straight line, and from the moment it is set.
  EXPECT_GT(agent->remainingDistance(), 13.0f);

  Transform* body = agent->transform();
  float previousRemaining = agent->remainingDistance();
  float largestRise = 0;
  bool facedTheWay = false;
  bool arrived = TickUntil(
      [&] {
        float remaining = agent->remainingDistance();
        largestRise = std::max(largestRise, remaining - previousRemaining);
        previousRemaining = remaining;
        Vector3 p = body->position();
        EXPECT_FALSE(std::fabs(p.x) < 0.9f && p.z < 5.0f) << "inside the wall at " << p.z;
        Vector3 v = agent->velocity();
        if (SqrMagnitude(v) > 4) facedTheWay = facedTheWay || Dot(body->forward(), Normalized(v)) > 0.95f;
        return remaining <= agent->stoppingDistance && SqrMagnitude(agent->velocity()) < 1e-4f;
      },
      60 * 15);
  ASSERT_TRUE(arrived) << "remaining " << agent->remainingDistance();
  EXPECT_LT(largestRise, 0.05f) << "the distance left only shrinks on the way";
  EXPECT_TRUE(facedTheWay) << "updateRotation turns the body toward its velocity";
  EXPECT_LE(Distance(body->position(), {4, 0, 0}), agent->stoppingDistance + 0.3f);
  EXPECT_GE(Distance(body->position(), {4, 0, 0}), agent->stoppingDistance - 0.3f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(NavMeshAgentTest, ALongPathReadsItsWholeLengthAndIsWalkedToTheEnd) {
  // A field of pillars: hundreds of polygons between the corners.
  Ground(60, 60);
  for (int x = -6; x <= 6; ++x)
    for (int z = -6; z <= 6; ++z) Box({x * 4.5f + (z % 2) * 1.5f, 1, z * 4.5f}, {1.2f, 2, 1.2f});
  ASSERT_TRUE(Bake());
  const Vector3 from{-28, 0, -28}, to{28, 0, 28};
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
  ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
  float length = 0;
  for (std::size_t i = 1; i < path.corners.size(); ++i) length += Distance(path.corners[i - 1], path.corners[i]);

  NavMeshAgent* agent = Agent(from, 6);
  agent->acceleration = 30;  // turns tight round the pillars
  ASSERT_TRUE(agent->SetDestination(to));
  EXPECT_NEAR(agent->remainingDistance(), length, length * 0.03f);
  float previous = agent->remainingDistance();
  float largestRise = 0;
  ASSERT_TRUE(TickUntil(
      [&] {
        largestRise = std::max(largestRise, agent->remainingDistance() - previous);
        previous = agent->remainingDistance();
        return previous < 0.05f;
      },
      60 * 30));
  EXPECT_LT(largestRise, 0.5f) << "steering round a pillar may add a little";
  EXPECT_LT(Distance(agent->transform()->position(), to), 0.2f);
}

TEST_F(NavMeshAgentTest, TurnsNoFasterThanItsAngularSpeed) {
  Ground(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* agent = Agent({0, 0, 0});
  agent->angularSpeed = 90;
  agent->acceleration = 1000;  // at full speed at once, so the heading is what turns
  agent->transform()->SetEulerAngles({0, 0, 0});
  Quaternion before = agent->transform()->rotation();
  ASSERT_TRUE(agent->SetDestination({8, 0, -8}));  // behind it, to the right
  Tick(10);
  float turned = Angle(before, agent->transform()->rotation());
  EXPECT_GT(turned, 0.5f * 90 * 10 * kFrame);
  EXPECT_LE(turned, 90 * 10 * kFrame + 0.5f);

  agent->updateRotation = false;
  Quaternion held = agent->transform()->rotation();
  Tick(30);
  EXPECT_LT(Angle(held, agent->transform()->rotation()), 1e-3f);
}

TEST_F(NavMeshAgentTest, AFrameOfFiveSecondsMovesNoAgentFartherThanSpeedTimesFrameTime) {
  Ground(30, 30);
  ASSERT_TRUE(Bake());
  // Four agents stacked on one spot push each other apart on top of walking.
  std::vector<NavMeshAgent*> agents;
  const float speeds[] = {0.5f, 1, 3.5f, 8};
  for (int i = 0; i < 4; ++i) {
    agents.push_back(Agent({0.01f * i, 0, 0}, speeds[i]));
    agents.back()->acceleration = 100;
    ASSERT_TRUE(agents.back()->SetDestination({10, 0, 10 - 6.0f * i}));
  }
  Tick(2);
  for (float maximumDelta : {1.0f / 3.0f, 10.0f}) {
    world.time().maximumDeltaTime = maximumDelta;
    std::vector<Vector3> before;
    for (auto* a : agents) before.push_back(a->transform()->position());
    world.Tick(5.0f);
    const float frame = world.time().deltaTime;
    for (std::size_t i = 0; i < agents.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "agent " << i << ", frame " << frame);
      Vector3 after = agents[i]->transform()->position();
      ASSERT_TRUE(IsFinite(after));
      const float across = std::hypot(after.x - before[i].x, after.z - before[i].z);
      EXPECT_LE(across, agents[i]->speed * frame + 1e-3f);
      EXPECT_TRUE(agents[i]->isOnNavMesh());
    }
  }
}

TEST_F(NavMeshAgentTest, AgentsCrossingEachOthersWayKeepApart) {
  Ground(20, 20);
  ASSERT_TRUE(Bake());
  // Two pairs head on, the pairs crossing at right angles in the middle.
  const Vector3 starts[] = {{-6, 0, 0}, {6, 0, 0.05f}, {0.05f, 0, -6}, {0, 0, 6}};
  std::vector<NavMeshAgent*> agents;
  for (const Vector3& start : starts) {
    agents.push_back(Agent(start));
    ASSERT_TRUE(agents.back()->SetDestination(-start));
  }
  float closest = Mathf::Infinity;
  bool done = TickUntil(
      [&] {
        bool all = true;
        for (NavMeshAgent* a : agents) {
          for (NavMeshAgent* b : agents)
            if (a != b) closest = std::min(closest, Distance(a->transform()->position(), b->transform()->position()));
          all = all && a->remainingDistance() < 0.05f;
        }
        return all;
      },
      60 * 10);
  EXPECT_TRUE(done);
  EXPECT_GT(closest, 2 * agents[0]->radius * 0.9f);
}

// Only a neighbour in the way is steered round: one standing there is, while agents walking the
// same way (setting off together, each with one just ahead) keep to their line. (Their
// separation holds them a little apart, so the last of the file stops a few centimetres short.)
TEST_F(NavMeshAgentTest, AgentsSteerRoundOneStandingInTheWayButNotRoundOnesWalkingTheSameWay) {
  Ground(30, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* standing = Agent({0, 0, 4});
  NavMeshAgent* passer = Agent({-8, 0, 4.05f});
  ASSERT_TRUE(passer->SetDestination({8, 0, 4}));
  std::vector<NavMeshAgent*> file;
  for (int i = 0; i < 4; ++i) {
    file.push_back(Agent({-12.0f + 1.5f * static_cast<float>(i), 0, -4}));
    ASSERT_TRUE(file.back()->SetDestination(file.back()->transform()->position() + Vector3(14, 0, 0)));
  }
  float closest = Mathf::Infinity, offLine = 0;
  const bool done = TickUntil(
      [&] {
        closest = std::min(closest, Distance(standing->transform()->position(), passer->transform()->position()));
        bool all = passer->remainingDistance() < 0.05f;
        for (NavMeshAgent* a : file) {
          offLine = std::max(offLine, std::fabs(a->transform()->position().z + 4));
          all = all && a->remainingDistance() < 0.2f;
        }
        return all;
      },
      60 * 10);
  EXPECT_TRUE(done);
  EXPECT_GT(closest, (standing->radius + passer->radius) * 1.2f);  // steered round, not just pushed apart
  EXPECT_LT(offLine, 0.2f);  // a swerve round one of them would take a radius or more
}

TEST_F(NavMeshAgentTest, AgentsBeyondTheCrowdsFirstSizeKeepTheirPaths) {
  Ground(40, 40);
  ASSERT_TRUE(Bake());
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 150; ++i) {  // the crowd grows twice on the way
    agents.push_back(Agent({-18.0f + (i % 15) * 1.5f, 0, -18.0f + (i / 15) * 1.5f}));
    agents.back()->radius = 0.3f + (i == 149 ? 0.5f : 0.0f);  // the last is wider than any before
    ASSERT_TRUE(agents.back()->SetDestination(agents.back()->transform()->position() + Vector3(0, 0, 20)));
  }
  for (NavMeshAgent* a : agents) {
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 20, 0.1f);
  }
  Tick(60);
  for (NavMeshAgent* a : agents) EXPECT_LT(a->remainingDistance(), 19.0f);
}

TEST_F(NavMeshAgentTest, StoppingHoldsThePathAndResetPathDropsIt) {
  Ground(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* agent = Agent({-8, 0, 0});
  ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
  Tick(60);
  agent->isStopped = true;
  Tick(60);
  EXPECT_LT(Magnitude(agent->velocity()), 0.01f);
  const Vector3 held = agent->transform()->position();
  Tick(30);
  EXPECT_LT(Distance(held, agent->transform()->position()), 0.01f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 4.0f);

  agent->isStopped = false;
  EXPECT_TRUE(TickUntil([&] { return agent->remainingDistance() < 0.05f; }, 60 * 10));

  ASSERT_TRUE(agent->SetDestination({-8, 0, 0}));
  Tick(30);
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
  Tick(60);
  EXPECT_LT(Magnitude(agent->velocity()), 0.01f);
}

TEST_F(NavMeshAgentTest, APositionSetByCodeOrWarpPlacesTheAgentAgain) {
  WallLevel();
  NavMeshAgent* agent = Agent({-4, 0, 0});
  ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
  Tick(10);
  // Moved by code to the far side of the wall: the agent carries on from there.
  agent->transform()->SetPosition({6, 0, -6});
  Tick();
  EXPECT_GT(agent->transform()->position().x, 5.5f);
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(agent->remainingDistance(), 7.0f);
  EXPECT_TRUE(TickUntil([&] { return agent->remainingDistance() < 0.05f; }, 60 * 5));

  ASSERT_TRUE(agent->Warp({-5, 1.5f, -5}));  // above the floor: dropped onto it
  EXPECT_NEAR(agent->transform()->position().x, -5, 0.01f);
  EXPECT_NEAR(agent->transform()->position().y, 0, 0.15f);
  EXPECT_FALSE(agent->hasPath());
  Tick();
  EXPECT_NEAR(agent->transform()->position().x, -5, 0.01f);

  EXPECT_FALSE(agent->Warp({50, 0, 50}));
  EXPECT_NEAR(agent->transform()->position().x, -5, 0.01f);
  EXPECT_TRUE(agent->isOnNavMesh());

  // The body rides baseOffset above the mesh point, and code may place it by the body.
  agent->baseOffset = 1;
  Tick();
  EXPECT_NEAR(agent->transform()->position().y, 1, 0.15f);
  agent->transform()->SetPosition({-5, 1, 5});
  ASSERT_TRUE(agent->SetDestination({-5, 0, 8}));
  EXPECT_TRUE(TickUntil([&] { return agent->remainingDistance() < 0.05f; }, 60 * 3));
  EXPECT_NEAR(agent->transform()->position().y, 1, 0.15f);
  EXPECT_NEAR(agent->transform()->position().z, 8, 0.05f);
}

TEST_F(NavMeshAgentTest, BadInputGivesDefinedResultsAndOneLineEach) {
  Ground(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* walker = Agent({-5, 0, 0});
  NavMeshAgent* stray = Agent({60, 0, 60});  // off the mesh
  NavMeshAgent* idle = Agent({0, 0, -5});
  idle->SetEnabled(false);
  ASSERT_TRUE(walker->SetDestination({5, 0, 0}));
  Tick();

  for (int attempt = 0; attempt < 3; ++attempt) {
    EXPECT_FALSE(stray->isOnNavMesh());
    EXPECT_FALSE(stray->SetDestination({0, 0, 0}));
    EXPECT_FALSE(walker->SetDestination({40, 0, 0})) << "destination off the mesh";
    EXPECT_FALSE(walker->SetDestination({0, NAN, 0}));
    EXPECT_FALSE(walker->Warp({INFINITY, 0, 0}));
    EXPECT_FALSE(idle->SetDestination({0, 0, 0}));
    EXPECT_FALSE(idle->isOnNavMesh());
    Tick();
  }
  EXPECT_TRUE(walker->hasPath()) << "a refused destination leaves the path alone";
  EXPECT_NEAR(walker->destination().x, 5, 0.01f);
  EXPECT_EQ(stray->velocity(), Vector3(0.0f));
  EXPECT_EQ(stray->remainingDistance(), 0);
  // Placed off the mesh, SetDestination while off it or disabled, a destination off it,
  // positions that are not numbers: one line each, however often.
  EXPECT_EQ(log.CountContaining("not close enough"), 1u);
  EXPECT_EQ(log.CountContaining("needs the agent on the navigation mesh"), 1u);
  EXPECT_EQ(log.CountContaining("destination is not near"), 1u);
  EXPECT_EQ(log.CountContaining("not a number"), 1u);
  EXPECT_EQ(log.CountContaining("not enabled"), 1u);

  // Tuning that is not a number stops nothing else and spreads nowhere.
  walker->speed = NAN;
  walker->acceleration = -3;
  Tick(5);
  EXPECT_TRUE(IsFinite(walker->transform()->position()));
  EXPECT_TRUE(IsFinite(walker->velocity()));
  EXPECT_EQ(log.CountContaining("non-finite speed"), 1u);
  walker->speed = 3.5f;
  walker->acceleration = 8;
  // A radius wider than any level is steered as a capped one: the crowd's searches grow with
  // its square and would otherwise stall the frame.
  NavMeshAgent* wide = Agent({0, 0, 5});
  wide->radius = 1e6f;
  Tick(2);
  EXPECT_TRUE(wide->isOnNavMesh());
  EXPECT_TRUE(wide->SetDestination({3, 0, 5}));
  Tick(2);
  EXPECT_TRUE(IsFinite(wide->transform()->position()));
  EXPECT_EQ(log.CountContaining("too wide a radius"), 2u);  // the walker's line above and this one's
  Destroy(wide->gameObject());

  // Moved off the mesh by code, the agent leaves it (the others walk on) ...
  NavMeshAgent* other = Agent({-5, 0, 3});
  ASSERT_TRUE(other->SetDestination({5, 0, 3}));
  walker->transform()->SetPosition({60, 0, 0});
  Tick(2);
  EXPECT_FALSE(walker->isOnNavMesh());
  EXPECT_FALSE(walker->hasPath());
  EXPECT_EQ(walker->transform()->position(), Vector3(60, 0, 0));
  EXPECT_TRUE(TickUntil([&] { return other->remainingDistance() < 0.05f; }, 60 * 5));
  // ... and put back on it by code, it is placed again.
  walker->transform()->SetPosition({0, 0, -5});
  Tick();
  EXPECT_TRUE(walker->isOnNavMesh());
  EXPECT_TRUE(walker->SetDestination({3, 0, -5}));
}

TEST_F(NavMeshAgentTest, ARebakeKeepsAgentsWalkingToTheirDestinations) {
  Ground(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* agent = Agent({-6, 0, 0});
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  Tick(30);
  Box({0, 1, -2}, {1, 2, 14});  // a wall appears in the way
  ASSERT_TRUE(Bake());
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_GT(agent->remainingDistance(), 12.0f) << "the new path goes round the new wall";
  EXPECT_TRUE(TickUntil([&] { return agent->remainingDistance() < 0.05f; }, 60 * 10));
  EXPECT_NEAR(agent->transform()->position().x, 6, 0.1f);

  NavMesh::Clear();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
}

TEST_F(NavMeshAgentTest, DisablingTakesTheAgentOffAndEnablingPlacesItAgain) {
  Ground(20, 20);
  ASSERT_TRUE(Bake());
  NavMeshAgent* agent = Agent({-6, 0, 0});
  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  Tick(30);
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  const Vector3 left = agent->transform()->position();
  Tick(30);
  EXPECT_EQ(agent->transform()->position(), left);
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(agent->SetDestination({6, 0, 0}));
  Destroy(agent->gameObject());
  Tick(2);
}

}  // namespace
}  // namespace rr
