#pragma once
// Internal to engine/navigation: the agents on the navigation mesh and one step of their motion,
// built on Detour's path corridor, local boundary and obstacle avoidance. The crowd never plans a
// path: the driver hands it corridors and keeps them valid.
#include <cstdint>
#include <memory>
#include <vector>

#include <DetourLocalBoundary.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>

namespace rr::nav {

struct CrowdAgentParams {
  float radius = 0, height = 0;
  float maxAcceleration = 0, maxSpeed = 0;  // per second (squared), over the ground
  float queryRange = 0;                     // neighbours and walls within this distance count
  float separationWeight = 0;               // how hard it keeps off its neighbours
  bool avoid = false;                       // steers round neighbours coming its way, and walls
  int filter = 0;                           // index of the crowd's query filter
};

struct CrowdAgent {
  // The string-pulled path starts where the agent stands, and the steering reads two corners
  // after it: pulling further would cost every step for nothing.
  static constexpr int kMaxCorners = 3;
  bool active = false;
  bool followsPath = false;  // walks its corridor; otherwise it brakes to a stand where it is
  bool lost = false;         // the polygon under it is gone (set by a step; the driver places it again)
  bool avoidedLastStep = false;  // then avoidedVelocity holds for this step too
  CrowdAgentParams params;
  dtPathCorridor corridor;
  float topologyOptTime = 0;
  float position[3] = {0, 0, 0};
  float velocity[3] = {0, 0, 0};
  float avoidedVelocity[3] = {0, 0, 0};
  // The next corners of the corridor's string-pulled path (the one it walks to, and the one after,
  // which it turns toward early).
  float corners[kMaxCorners * 3] = {};
  unsigned char cornerFlags[kMaxCorners] = {};
  dtPolyRef cornerPolys[kMaxCorners] = {};
  int cornerCount = 0;
  // Walls near it, for the avoidance; last, since most steps do not read them.
  dtLocalBoundary boundary;
};

class Crowd {
 public:
  static constexpr int kMaxFilters = 16;
  static constexpr int kMaxNeighbours = 6;

  // Room for capacity agents (at most 65535). False when out of memory.
  bool Init(int capacity, dtNavMeshQuery* query, const dtObstacleAvoidanceParams& avoidance);
  dtQueryFilter& filter(int i) { return filters_[i]; }

  // A standing agent at a point of polygon ref; its index, or -1 when the crowd is full.
  int Add(const float* position, dtPolyRef ref, const CrowdAgentParams& params);
  void Remove(int index);
  // Puts an agent at a point of polygon ref, standing, with an empty corridor there.
  void Place(int index, const float* position, dtPolyRef ref);
  CrowdAgent& agent(int index) { return agents_[index]; }
  const CrowdAgent& agent(int index) const { return agents_[index]; }
  // Walls are looked up again before they are next used (the mesh under them changed).
  void ForgetWalls();

  // One step of dt seconds for every agent: corners, neighbours, steering, avoidance,
  // integration, pushes between agents, the move along the mesh surface.
  void Update(float dt);

 private:
  // What the neighbour loops read, packed; built at the start of each step.
  struct Body {
    float position[3];
    float velocity[3];
    float desiredVelocity[3];
    float newVelocity[3];  // after avoidance
    float push[3];         // collision resolution's displacement this iteration
    float radius, height, queryRange, desiredSpeed;
    float separationWeight, maxAcceleration;
    bool avoid;
    bool avoided;          // the avoidance chose newVelocity on this step
    bool avoidedLastStep;
  };
  struct Neighbours {
    int count;
    std::uint16_t index[kMaxNeighbours];  // into bodies_, nearest first
    float distance2[kMaxNeighbours];
  };

  void PrepareAgent(CrowdAgent& ag, Body& body, float dt);
  void BuildGrid();
  void FindNeighbours(int k);
  void Separate(int k);
  void Avoid(int k);
  bool ComingCloser(const Body& body, const Body& other, const float* otherVelocity) const;
  bool InTheWay(const Body& body, const Body& other) const;
  static void Integrate(Body& body, float dt);
  void ResolveCollisions();
  void MoveAlongSurface(CrowdAgent& ag, const Body& body);

  std::unique_ptr<CrowdAgent[]> agents_;
  int capacity_ = 0;
  dtNavMeshQuery* query_ = nullptr;
  dtQueryFilter filters_[kMaxFilters];
  dtObstacleAvoidanceParams avoidance_{};
  struct AvoidanceDeleter {
    void operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }
  };
  std::unique_ptr<dtObstacleAvoidanceQuery, AvoidanceDeleter> avoidanceQuery_;
  // Per step, reused: the active agents' indices and their packed state, in the same order.
  std::vector<int> active_;
  std::vector<Body> bodies_;
  std::vector<Neighbours> neighbours_;
  // The neighbour grid: square cells as wide as the longest query range, each body filed under
  // a hash of the cell its centre is in (so the grid needs no bounds). Bucket b holds
  // gridItems_[gridStart_[b] .. gridStart_[b + 1]).
  float cellSize_ = 1;
  std::uint32_t bucketMask_ = 0;
  std::vector<int> gridStart_;
  std::vector<std::uint16_t> gridItems_;
  std::vector<std::uint32_t> bucketOf_;  // per body
};

}  // namespace rr::nav
