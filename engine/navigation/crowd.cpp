#include "engine/navigation/crowd.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <new>

#include <DetourCommon.h>

namespace rr::nav {
namespace {

std::uint32_t CellHash(int x, int z) {
  return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
}

constexpr int kCorridorPolys = 256;
constexpr int kMaxWallSegments = 8;
constexpr int kCollisionIterations = 4;
constexpr float kCollisionResolveFactor = 0.7f;
// An agent's corridor is checked for a shorter way through the polygons at most this often, and
// only one agent's a step.
constexpr float kTopologyInterval = 0.5f;
// How near, in sums of radii, a neighbour must come in the avoidance's horizon to be steered round.
constexpr float kAvoidanceMargin = 1.5f;

float Distance2D(const float* a, const float* b) { return std::hypot(b[0] - a[0], b[2] - a[2]); }

}  // namespace

bool Crowd::Init(int capacity, dtNavMeshQuery* query, const dtObstacleAvoidanceParams& avoidance) {
  assert(capacity > 0 && capacity <= 65535);  // neighbours are kept as 16-bit indices
  query_ = query;
  avoidance_ = avoidance;
  avoidanceQuery_.reset(dtAllocObstacleAvoidanceQuery());
  if (!avoidanceQuery_ || !avoidanceQuery_->init(kMaxNeighbours, kMaxWallSegments)) return false;
  agents_.reset(new (std::nothrow) CrowdAgent[capacity]);
  if (!agents_) return false;
  capacity_ = capacity;
  for (int i = 0; i < capacity; ++i)
    if (!agents_[i].corridor.init(kCorridorPolys)) return false;
  active_.reserve(capacity);
  bodies_.reserve(capacity);
  neighbours_.reserve(capacity);
  gridItems_.reserve(capacity);
  bucketOf_.reserve(capacity);
  return true;
}

int Crowd::Add(const float* position, dtPolyRef ref, const CrowdAgentParams& params) {
  for (int i = 0; i < capacity_; ++i) {
    if (agents_[i].active) continue;
    agents_[i].active = true;
    agents_[i].params = params;
    Place(i, position, ref);
    return i;
  }
  return -1;
}

void Crowd::Remove(int index) { agents_[index].active = false; }

void Crowd::Place(int index, const float* position, dtPolyRef ref) {
  CrowdAgent& ag = agents_[index];
  ag.corridor.reset(ref, position);
  ag.boundary.reset();
  ag.followsPath = false;
  ag.lost = false;
  ag.avoidedLastStep = false;
  ag.topologyOptTime = 0;
  dtVcopy(ag.position, position);
  dtVset(ag.velocity, 0, 0, 0);
  ag.cornerCount = 0;
}

void Crowd::ForgetWalls() {
  for (int i = 0; i < capacity_; ++i) agents_[i].boundary.reset();
}

// --- the step ---------------------------------------------------------------------------------

void Crowd::Update(float dt) {
  // 1. Each agent: its corners and the velocity its corridor asks for, packed with its position
  //    and size for the loops over neighbours.
  active_.clear();
  bodies_.clear();
  int optimize = -1;
  float longestWait = kTopologyInterval;
  for (int i = 0; i < capacity_; ++i) {
    CrowdAgent& ag = agents_[i];
    if (!ag.active) continue;
    active_.push_back(i);
    PrepareAgent(ag, bodies_.emplace_back(), dt);
    if (ag.followsPath && ag.topologyOptTime >= longestWait) {
      longestWait = ag.topologyOptTime;
      optimize = i;
    }
  }
  const int count = static_cast<int>(bodies_.size());

  // 2. Neighbours, from a grid of everyone's position.
  BuildGrid();
  neighbours_.resize(count);
  for (int k = 0; k < count; ++k) FindNeighbours(k);

  // 3. Keeping apart and steering round whoever comes this way, on everyone's old velocities;
  //    then the move, within each agent's acceleration.
  for (int k = 0; k < count; ++k) Separate(k);
  for (int k = 0; k < count; ++k) Avoid(k);
  for (Body& b : bodies_) Integrate(b, dt);

  // 4. Agents that overlap push each other apart.
  ResolveCollisions();

  // 5. Onto the mesh: each agent slides along the surface to where it was pushed.
  for (int k = 0; k < count; ++k) MoveAlongSurface(agents_[active_[k]], bodies_[k]);

  if (optimize >= 0) {
    CrowdAgent& ag = agents_[optimize];
    ag.corridor.optimizePathTopology(query_, &filters_[ag.params.filter]);
    ag.topologyOptTime = 0;
  }
}

void Crowd::PrepareAgent(CrowdAgent& ag, Body& body, float dt) {
  const CrowdAgentParams& p = ag.params;
  dtVcopy(body.position, ag.position);
  dtVcopy(body.velocity, ag.velocity);
  dtVset(body.desiredVelocity, 0, 0, 0);
  dtVset(body.push, 0, 0, 0);
  body.radius = p.radius;
  body.height = p.height;
  body.queryRange = p.queryRange;
  body.separationWeight = p.separationWeight;
  body.maxAcceleration = p.maxAcceleration;
  body.avoid = p.avoid && ag.followsPath;
  body.avoided = false;
  body.avoidedLastStep = ag.avoidedLastStep;
  body.desiredSpeed = 0;
  ag.cornerCount = 0;
  if (!ag.followsPath) return;

  ag.topologyOptTime += dt;
  ag.cornerCount = ag.corridor.findCorners(ag.corners, ag.cornerFlags, ag.cornerPolys, CrowdAgent::kMaxCorners, query_,
                                           &filters_[p.filter]);
  if (ag.cornerCount == 0) return;
  // Toward the first corner, turning early toward the second: the farther the first, the less.
  const float* first = &ag.corners[0];
  const float* second = &ag.corners[std::min(1, ag.cornerCount - 1) * 3];
  float toFirst[3] = {first[0] - ag.position[0], 0, first[2] - ag.position[2]};
  float toSecond[3] = {second[0] - ag.position[0], 0, second[2] - ag.position[2]};
  const float firstLength = dtVlen(toFirst);
  const float secondLength = dtVlen(toSecond);
  if (secondLength > 0.001f) dtVscale(toSecond, toSecond, 1.0f / secondLength);
  float direction[3] = {toFirst[0] - toSecond[0] * firstLength * 0.5f, 0, toFirst[2] - toSecond[2] * firstLength * 0.5f};
  const float length = dtVlen(direction);
  if (length < 1e-6f) return;
  // Slower over the last two radii before the end of the path.
  const float slowDown = p.radius * 2;
  float toGoal = slowDown;
  if (ag.cornerFlags[ag.cornerCount - 1] & DT_STRAIGHTPATH_END)
    toGoal = std::min(Distance2D(ag.position, &ag.corners[(ag.cornerCount - 1) * 3]), slowDown);
  body.desiredSpeed = p.maxSpeed;
  dtVscale(body.desiredVelocity, direction, p.maxSpeed * (toGoal / slowDown) / length);
}

// Files every body under its cell's bucket (a counting sort by bucket).
void Crowd::BuildGrid() {
  const int count = static_cast<int>(bodies_.size());
  float widest = 0;
  for (const Body& b : bodies_) widest = std::max(widest, b.queryRange);
  cellSize_ = std::max(widest, 0.01f);
  std::uint32_t buckets = 16;
  while (buckets < static_cast<std::uint32_t>(count) * 2) buckets *= 2;
  bucketMask_ = buckets - 1;
  gridStart_.assign(buckets + 1, 0);
  bucketOf_.resize(count);
  for (int k = 0; k < count; ++k) {
    const Body& b = bodies_[k];
    const int x = static_cast<int>(std::floor(b.position[0] / cellSize_));
    const int z = static_cast<int>(std::floor(b.position[2] / cellSize_));
    bucketOf_[k] = CellHash(x, z) & bucketMask_;
    ++gridStart_[bucketOf_[k]];
  }
  // Each entry becomes its bucket's end, then, filling from the back, its start.
  for (std::uint32_t i = 0; i < buckets; ++i) gridStart_[i + 1] += gridStart_[i];
  gridItems_.resize(count);
  for (int k = count - 1; k >= 0; --k) gridItems_[--gridStart_[bucketOf_[k]]] = static_cast<std::uint16_t>(k);
}

// Up to kMaxNeighbours agents within the query range, overlapping in height, nearest first.
void Crowd::FindNeighbours(int k) {
  const Body& b = bodies_[k];
  Neighbours& out = neighbours_[k];
  out.count = 0;
  const float range = b.queryRange;
  // A range no longer than a cell spans at most three cells each way.
  const int x0 = static_cast<int>(std::floor((b.position[0] - range) / cellSize_));
  const int z0 = static_cast<int>(std::floor((b.position[2] - range) / cellSize_));
  const int x1 = std::min(x0 + 2, static_cast<int>(std::floor((b.position[0] + range) / cellSize_)));
  const int z1 = std::min(z0 + 2, static_cast<int>(std::floor((b.position[2] + range) / cellSize_)));
  std::uint32_t visited[9];
  int visitedCount = 0;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const std::uint32_t bucket = CellHash(x, z) & bucketMask_;
      // Two cells may share a bucket; its bodies are looked at once.
      if (std::find(visited, visited + visitedCount, bucket) != visited + visitedCount) continue;
      visited[visitedCount++] = bucket;
      for (int i = gridStart_[bucket]; i < gridStart_[bucket + 1]; ++i) {
        const int j = gridItems_[i];
        if (j == k) continue;
        const Body& o = bodies_[j];
        if (std::fabs(o.position[1] - b.position[1]) >= (b.height + o.height) * 0.5f) continue;
        const float dx = o.position[0] - b.position[0], dz = o.position[2] - b.position[2];
        const float d2 = dx * dx + dz * dz;
        if (d2 > range * range) continue;
        int at = std::min(out.count, kMaxNeighbours);
        while (at > 0 && out.distance2[at - 1] > d2) --at;
        if (at >= kMaxNeighbours) continue;
        for (int m = std::min(out.count, kMaxNeighbours - 1); m > at; --m) {
          out.index[m] = out.index[m - 1];
          out.distance2[m] = out.distance2[m - 1];
        }
        out.index[at] = static_cast<std::uint16_t>(j);
        out.distance2[at] = d2;
        out.count = std::min(out.count + 1, kMaxNeighbours);
      }
    }
}

// Away from every neighbour within the query range, harder the nearer, never faster than the
// agent wants to walk.
void Crowd::Separate(int k) {
  Body& b = bodies_[k];
  if (b.separationWeight <= 0) return;
  const float range = b.queryRange;
  float push[3] = {0, 0, 0};
  int pushing = 0;
  const Neighbours& n = neighbours_[k];
  for (int m = 0; m < n.count; ++m) {
    const Body& o = bodies_[n.index[m]];
    const float diff[3] = {b.position[0] - o.position[0], 0, b.position[2] - o.position[2]};
    const float d2 = dtVlenSqr(diff);
    if (d2 < 1e-5f || d2 > range * range) continue;
    const float d = std::sqrt(d2);
    const float weight = b.separationWeight * (1.0f - (d2 / (range * range)));
    dtVmad(push, push, diff, weight / d);
    ++pushing;
  }
  if (pushing == 0) return;
  dtVmad(b.desiredVelocity, b.desiredVelocity, push, 1.0f / static_cast<float>(pushing));
  const float speed = dtVlen(b.desiredVelocity);
  if (speed > b.desiredSpeed) dtVscale(b.desiredVelocity, b.desiredVelocity, speed > 0 ? b.desiredSpeed / speed : 0.0f);
}

// Whether other, moving at otherVelocity, comes within touching distance (with a margin) in the
// avoidance's horizon while this agent walks as it wants to.
bool Crowd::ComingCloser(const Body& b, const Body& o, const float* otherVelocity) const {
  const float dx = o.position[0] - b.position[0], dz = o.position[2] - b.position[2];
  const float wx = otherVelocity[0] - b.desiredVelocity[0], wz = otherVelocity[2] - b.desiredVelocity[2];
  const float reach = (b.radius + o.radius) * kAvoidanceMargin;
  const float closing = -(dx * wx + dz * wz);
  const float speed2 = wx * wx + wz * wz;
  const float t = speed2 > 1e-8f ? std::clamp(closing / speed2, 0.0f, avoidance_.horizTime) : 0.0f;
  const float cx = dx + wx * t, cz = dz + wz * t;
  return cx * cx + cz * cz < reach * reach;
}

// A neighbour is in the way when it is on a collision course both as it walks now and as it wants
// to walk. Most neighbours in a crowd walk the same way (or set off together) and need no steering
// round; one standing, or coming the other way, does.
bool Crowd::InTheWay(const Body& b, const Body& o) const {
  return ComingCloser(b, o, o.velocity) && ComingCloser(b, o, o.desiredVelocity);
}

// The velocity it will try for: the desired one, or, with neighbours in its way, the best of the
// avoidance's samples against those neighbours and the walls near it. An agent that keeps
// meeting neighbours samples on every other step and holds its choice in between: a thirtieth
// of a second is nothing against the avoidance's horizon of seconds.
void Crowd::Avoid(int k) {
  Body& b = bodies_[k];
  dtVcopy(b.newVelocity, b.desiredVelocity);
  if (!b.avoid) return;
  const Neighbours& n = neighbours_[k];
  int coming[kMaxNeighbours];
  int comingCount = 0;
  for (int m = 0; m < n.count; ++m)
    if (InTheWay(b, bodies_[n.index[m]])) coming[comingCount++] = n.index[m];
  if (comingCount == 0) return;
  CrowdAgent& ag = agents_[active_[k]];
  if (b.avoidedLastStep) {
    dtVcopy(b.newVelocity, ag.avoidedVelocity);
    return;
  }
  b.avoided = true;

  const dtQueryFilter& filter = filters_[ag.params.filter];
  const float wallsStale = b.queryRange * 0.25f;
  if (dtVdist2DSqr(b.position, ag.boundary.getCenter()) > wallsStale * wallsStale)
    ag.boundary.update(ag.corridor.getFirstPoly(), b.position, b.queryRange, query_, &filter);

  dtObstacleAvoidanceQuery& q = *avoidanceQuery_;
  q.reset();
  for (int m = 0; m < comingCount; ++m) {
    const Body& o = bodies_[coming[m]];
    q.addCircle(o.position, o.radius, o.velocity, o.desiredVelocity);
  }
  for (int s = 0; s < ag.boundary.getSegmentCount(); ++s) {
    const float* segment = ag.boundary.getSegment(s);
    if (dtTriArea2D(b.position, segment, segment + 3) < 0.0f) continue;  // a wall it has behind it
    q.addSegment(segment, segment + 3);
  }
  q.sampleVelocityAdaptive(b.position, b.radius, b.desiredSpeed, b.velocity, b.desiredVelocity, b.newVelocity,
                           &avoidance_);
}

void Crowd::Integrate(Body& b, float dt) {
  float change[3];
  dtVsub(change, b.newVelocity, b.velocity);
  const float amount = dtVlen(change);
  const float most = b.maxAcceleration * dt;
  if (amount > most) dtVscale(change, change, most / amount);
  dtVadd(b.velocity, b.velocity, change);
  if (dtVlen(b.velocity) > 0.0001f)
    dtVmad(b.position, b.position, b.velocity, dt);
  else
    dtVset(b.velocity, 0, 0, 0);
}

// A few rounds in which each agent moves half way out of every overlap (a little less, so a
// knot settles instead of ringing); two on the same spot step aside across their way.
void Crowd::ResolveCollisions() {
  const int count = static_cast<int>(bodies_.size());
  for (int round = 0; round < kCollisionIterations; ++round) {
    for (int k = 0; k < count; ++k) {
      Body& b = bodies_[k];
      dtVset(b.push, 0, 0, 0);
      int overlaps = 0;
      const Neighbours& n = neighbours_[k];
      for (int m = 0; m < n.count; ++m) {
        const int j = n.index[m];
        const Body& o = bodies_[j];
        float diff[3] = {b.position[0] - o.position[0], 0, b.position[2] - o.position[2]};
        const float d2 = dtVlenSqr(diff);
        const float reach = b.radius + o.radius;
        if (d2 > reach * reach) continue;
        const float d = std::sqrt(d2);
        float amount;
        if (d < 0.0001f) {
          const float side = k > j ? 1.0f : -1.0f;
          dtVset(diff, -b.desiredVelocity[2] * side, 0, b.desiredVelocity[0] * side);
          amount = 0.01f;
        } else {
          amount = (reach - d) * 0.5f * kCollisionResolveFactor / d;
        }
        dtVmad(b.push, b.push, diff, amount);
        ++overlaps;
      }
      if (overlaps > 0) dtVscale(b.push, b.push, 1.0f / static_cast<float>(overlaps));
    }
    for (Body& b : bodies_) dtVadd(b.position, b.position, b.push);
  }
}

void Crowd::MoveAlongSurface(CrowdAgent& ag, const Body& body) {
  if (!ag.corridor.movePosition(body.position, query_, &filters_[ag.params.filter])) ag.lost = true;
  dtVcopy(ag.position, ag.corridor.getPos());
  dtVcopy(ag.velocity, body.velocity);
  ag.avoidedLastStep = body.avoided;
  if (body.avoided) dtVcopy(ag.avoidedVelocity, body.newVelocity);
  // A standing agent keeps no corridor beyond the polygon it is on.
  if (!ag.followsPath) ag.corridor.reset(ag.corridor.getFirstPoly(), ag.position);
}

}  // namespace rr::nav
