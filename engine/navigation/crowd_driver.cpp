#include "engine/navigation/crowd_driver.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include <DetourCommon.h>

#include "engine/core/debug.h"
#include "engine/core/free_slots.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/crowd.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_baker.h"

namespace rr::nav {
namespace {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "polygon references are kept as 32-bit ids");

constexpr int kInitialCapacity = 64;
constexpr int kMaxPathPolys = 1024;
// A crowd corridor holds 256 polygons; a longer path is handed over a stretch at a time and
// the next stretch planned near its end.
constexpr int kCorridorPolys = 255;
constexpr int kContinueBelow = 12;
constexpr int kMaxCorners = 256;
constexpr float kMaxStep = 1.0f / 30;
constexpr int kMaxSubSteps = 10;      // a longer frame moves agents by at most a third of a second
constexpr float kArrived = 0.01f;
constexpr float kCodeMoveTolerance = 1e-3f;
constexpr float kCoordinateLimit = 1e6f;

bool Reasonable(const Vector3& v) {
  return IsFinite(v) && std::fabs(v.x) < kCoordinateLimit && std::fabs(v.y) < kCoordinateLimit &&
         std::fabs(v.z) < kCoordinateLimit;
}

// The crowd searches boxes a few radii wide around each agent, at a cost that grows with
// the square of the radius; no character comes near this.
constexpr float kMaxAgentRadius = 100.0f;

using Tuning = AgentTuning;

// The component's tuning, cleaned (and flagged when anything had to be replaced).
Tuning TuningOf(const NavMeshAgent& c, bool& bad) {
  auto nonNegative = [&](float v) {
    if (std::isfinite(v) && v >= 0) return v;
    bad = true;
    return 0.0f;
  };
  auto positive = [&](float v) {
    if (std::isfinite(v) && v > 0) return v;
    bad = true;
    return 0.01f;
  };
  Tuning t;
  t.speed = nonNegative(c.speed);
  t.acceleration = nonNegative(c.acceleration);
  t.angularSpeed = nonNegative(c.angularSpeed);
  t.stoppingDistance = nonNegative(c.stoppingDistance);
  t.radius = positive(c.radius);
  if (t.radius > kMaxAgentRadius) t.radius = kMaxAgentRadius, bad = true;
  t.height = positive(c.height);
  t.baseOffset = std::isfinite(c.baseOffset) ? c.baseOffset : (bad = true, 0.0f);
  return t;
}

}  // namespace

CrowdDriver::CrowdDriver() : pathBuffer_(kMaxPathPolys) {}

CrowdDriver::~CrowdDriver() { DestroyCrowd(); }

void CrowdDriver::Warn(Agent& a, Warning kind, const char* message) const {
  if (a.warned & kind) return;
  a.warned |= kind;
  Debug::LogWarning(message, a.component.get());
}

NavMeshAgent* CrowdDriver::ComponentOf(const Agent& a) const { return a.component.get(); }

CrowdAgent* CrowdDriver::CrowdAgentOf(const Agent& a) const {
  return crowd_ && a.crowd >= 0 ? &crowd_->agent(a.crowd) : nullptr;
}

// --- the crowd --------------------------------------------------------------------------------

void CrowdDriver::CreateCrowd(int capacity, float maxRadius) {
  // Five directions on two rings, one refinement: smooth enough for a crowd, cheap enough for
  // a few hundred agents a frame. Velocities are weighed over a 2.5 s horizon.
  dtObstacleAvoidanceParams avoid{};
  avoid.velBias = 0.5f;
  avoid.weightDesVel = 2.0f;
  avoid.weightCurVel = 0.75f;
  avoid.weightSide = 0.75f;
  avoid.weightToi = 2.5f;
  avoid.horizTime = 2.5f;
  avoid.gridSize = 33;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  crowd_ = std::make_unique<Crowd>();
  if (!crowd_->Init(capacity, mesh_->query, avoid)) {
    crowd_.reset();
    Debug::LogError("Could not set up the navigation crowd (out of memory?)");
    return;
  }
  capacity_ = capacity;
  ++crowdGeneration_;
  maxRadius_ = maxRadius;
  activeCount_ = 0;
  if (filterMasks_.empty()) filterMasks_.push_back(NavMesh::AllAreas);
  for (std::size_t i = 0; i < filterMasks_.size(); ++i) crowd_->filter(static_cast<int>(i)) = FilterFor(filterMasks_[i]);
}

void CrowdDriver::DestroyCrowd() {
  crowd_.reset();
  for (Agent& a : agents_) a.crowd = -1;
  activeCount_ = 0;
}

void CrowdDriver::RebuildCrowd(int capacity, float maxRadius) {
  struct Saved {
    int slot;
    Vector3 position, velocity;
    dtPolyRef ref;
  };
  std::vector<Saved> saved;
  for (int slot = 0; slot < static_cast<int>(agents_.size()); ++slot)
    if (CrowdAgent* ag = CrowdAgentOf(agents_[slot]))
      saved.push_back({slot, ToVector(ag->position), ToVector(ag->velocity), ag->corridor.getFirstPoly()});
  DestroyCrowd();
  CreateCrowd(capacity, maxRadius);
  for (const Saved& s : saved) {
    Agent& a = agents_[s.slot];
    if (!crowd_ || !AddToCrowd(s.slot, s.position, s.ref)) {
      a.hasDestination = false;
      a.status = NavMeshPathStatus::PathInvalid;
      continue;
    }
    dtVcopy(CrowdAgentOf(a)->velocity, Ptr(s.velocity));
    if (a.hasDestination) PlanPath(s.slot);
  }
}

int CrowdDriver::FilterIndex(Agent& a, int areaMask) {
  for (std::size_t i = 0; i < filterMasks_.size(); ++i)
    if (filterMasks_[i] == areaMask) return static_cast<int>(i);
  if (filterMasks_.size() < static_cast<std::size_t>(Crowd::kMaxFilters)) {
    filterMasks_.push_back(areaMask);
    int index = static_cast<int>(filterMasks_.size()) - 1;
    if (crowd_) crowd_->filter(index) = FilterFor(areaMask);
    return index;
  }
  Warn(a, kWarnFilters, "More than 16 different NavMeshAgent area masks; this agent steers over all areas");
  return 0;
}

// --- placement --------------------------------------------------------------------------------

bool CrowdDriver::FindNearest(const Vector3& point, const Vector3& halfExtents, int areaMask, std::uint32_t& ref,
                              Vector3& nearest) const {
  ref = 0;
  if (!mesh_ || !Reasonable(point)) return false;
  dtQueryFilter filter = FilterFor(areaMask);
  dtPolyRef found = 0;
  float p[3];
  if (!FindNearestPoly(*mesh_, Ptr(point), Ptr(halfExtents), filter, found, p)) return false;
  ref = found;
  nearest = ToVector(p);
  return true;
}

// How far from its transform an agent may be put on the mesh.
Vector3 CrowdDriver::PlacementExtents(const NavMeshAgent& c) const {
  float across = std::max(std::isfinite(c.radius) ? c.radius * 2 : 0.0f, 1.0f);
  float up = std::max(std::isfinite(c.height) ? c.height : 0.0f, 1.0f);
  return {across, up, across};
}

// How far from the mesh a destination may be and still count as on it.
Vector3 CrowdDriver::DestinationExtents(const NavMeshAgent& c) const {
  float up = std::max(std::isfinite(c.height) ? c.height : 0.0f, 2.0f);
  return {2.0f, up, 2.0f};
}

void CrowdDriver::PlaceCrowdAgent(int index, const Vector3& meshPoint, std::uint32_t ref) {
  crowd_->Place(index, Ptr(meshPoint), ref);
  ++epoch_;
}

bool CrowdDriver::AddToCrowd(int slot, const Vector3& meshPoint, std::uint32_t ref) {
  Agent& a = agents_[slot];
  NavMeshAgent* c = ComponentOf(a);
  if (!c || !mesh_) return false;
  bool bad = false;
  Tuning t = TuningOf(*c, bad);
  if (!crowd_ || t.radius > maxRadius_ || activeCount_ >= capacity_) {
    int capacity = std::max(kInitialCapacity, capacity_);
    while (capacity <= activeCount_) capacity *= 2;
    float radius = std::max({maxRadius_, t.radius, mesh_->settings.agentRadius});
    RebuildCrowd(capacity, radius);
    if (!crowd_) return false;
  }
  if (bad)
    Warn(a, kWarnTuning,
         "NavMeshAgent has a negative or non-finite speed, acceleration, size or offset, or too wide a radius");
  CrowdAgentParams params;
  MakeParams(a, *c, t, Motion{0, false}, params);
  const int index = crowd_->Add(Ptr(meshPoint), ref, params);
  if (index < 0) return false;
  ++epoch_;
  a.crowd = index;
  ++activeCount_;
  return true;
}

bool CrowdDriver::TryPlace(int slot, const Vector3& transformPosition) {
  Agent& a = agents_[slot];
  NavMeshAgent* c = ComponentOf(a);
  a.lastPlacementTry = transformPosition;
  if (!c || !mesh_) return false;
  if (!Reasonable(transformPosition)) {
    Warn(a, kWarnNotANumber, "NavMeshAgent's position is not a number; it stays off the navigation mesh");
    return false;
  }
  bool bad = false;
  Tuning t = TuningOf(*c, bad);
  if (!PlaceNear(slot, transformPosition - Vector3(0, t.baseOffset, 0), OnMiss::Stay, kWarnPlacement,
                 "NavMeshAgent is not close enough to the navigation mesh to be placed on it"))
    return false;
  a.lastWritten = transformPosition;
  return true;
}

std::optional<Vector3> CrowdDriver::PlaceNear(int slot, const Vector3& meshPoint, OnMiss onMiss, Warning kind,
                                              const char* message) {
  Agent& a = agents_[slot];
  const NavMeshAgent& c = *ComponentOf(a);
  std::uint32_t ref;
  Vector3 nearest;
  if (!FindNearest(meshPoint, PlacementExtents(c), c.areaMask, ref, nearest)) {
    Warn(a, kind, message);
    if (onMiss == OnMiss::LeaveMesh) TakeOffMesh(slot);
    return std::nullopt;
  }
  if (a.crowd < 0) {
    if (!AddToCrowd(slot, nearest, ref)) return std::nullopt;
  } else {
    PlaceCrowdAgent(a.crowd, nearest, ref);
  }
  return nearest;
}

void CrowdDriver::TakeOffMesh(int slot) {
  Agent& a = agents_[slot];
  if (crowd_ && a.crowd >= 0) {
    crowd_->Remove(a.crowd);
    --activeCount_;
  }
  a.crowd = -1;
  a.hasDestination = false;
  a.status = NavMeshPathStatus::PathInvalid;
  a.truncated = false;
  if (NavMeshAgent* c = ComponentOf(a)) a.lastPlacementTry = c->transform()->position();
  ++epoch_;
}

// The transform was moved by code: the agent goes to the mesh point nearest it.
void CrowdDriver::FollowCodeMove(int slot) {
  Agent& a = agents_[slot];
  NavMeshAgent* c = ComponentOf(a);
  Vector3 position = c->transform()->position();
  if (!Reasonable(position)) {
    Warn(a, kWarnNotANumber, "NavMeshAgent's position was set to a value that is not a number; it left the mesh");
    TakeOffMesh(slot);
    return;
  }
  bool bad = false;
  Tuning t = TuningOf(*c, bad);
  if (!PlaceNear(slot, position - Vector3(0, t.baseOffset, 0), OnMiss::LeaveMesh, kWarnPlacement,
                 "NavMeshAgent was moved off the navigation mesh"))
    return;
  a.lastWritten = position;
  if (a.hasDestination)
    PlanPath(slot);
  else
    StopMoving(slot);
}

// --- paths ------------------------------------------------------------------------------------

bool CrowdDriver::PlanPath(int slot) {
  Agent& a = agents_[slot];
  CrowdAgent* ag = CrowdAgentOf(a);
  NavMeshAgent* c = ComponentOf(a);
  if (!ag || !c) return false;
  dtQueryFilter filter = FilterFor(c->areaMask);
  dtNavMeshQuery* q = mesh_->query;
  ++epoch_;
  if (!q->isValidPolyRef(a.destinationRef, &filter)) {
    // The polygon under the destination was rebuilt by a carve; find the mesh there again.
    std::uint32_t ref;
    Vector3 nearest;
    if (!FindNearest(a.destination, DestinationExtents(*c), c->areaMask, ref, nearest)) {
      a.status = NavMeshPathStatus::PathInvalid;
      StopMoving(slot);
      return false;
    }
    a.destinationRef = ref;
    a.destination = nearest;
  }
  int count = 0;
  dtStatus status = q->findPath(ag->corridor.getFirstPoly(), a.destinationRef, ag->position, Ptr(a.destination),
                                &filter, pathBuffer_.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) {
    a.status = NavMeshPathStatus::PathInvalid;
    StopMoving(slot);
    return false;
  }
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || pathBuffer_[count - 1] != a.destinationRef;
  const int kept = std::min(count, kCorridorPolys);
  a.truncated = count > kept;
  Vector3 end = a.destination;
  if (partial || a.truncated) q->closestPointOnPoly(pathBuffer_[kept - 1], Ptr(a.destination), Ptr(end), nullptr);
  ag->corridor.setCorridor(Ptr(end), pathBuffer_.data(), kept);
  ag->boundary.reset();
  a.tail = 0;
  if (a.truncated) {
    // The way on past the stretch, for the distance left: the whole path's corners less the
    // stretch's.
    a.tail = Distance(end, a.destination);
    const float whole = StraightLength(ToVector(ag->position), a.destination, pathBuffer_.data(), count);
    const float stretch = StraightLength(ToVector(ag->position), end, pathBuffer_.data(), kept);
    a.tail = std::max(a.tail, whole - stretch);
  }
  ag->followsPath = true;
  a.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

// Without autoRepath a path broken by a mesh change is walked up to the break.
void CrowdDriver::StopAtBreak(int slot) {
  Agent& a = agents_[slot];
  CrowdAgent* ag = CrowdAgentOf(a);
  NavMeshAgent* c = ComponentOf(a);
  dtQueryFilter filter = FilterFor(c->areaMask);
  ag->corridor.trimInvalidPath(ag->corridor.getFirstPoly(), ag->position, mesh_->query, &filter);
  ag->followsPath = true;
  a.status = NavMeshPathStatus::PathPartial;
  a.truncated = false;
  ++epoch_;
}

// Brakes to a stand (the crowd keeps avoiding and separating it).
void CrowdDriver::StopMoving(int slot) {
  Agent& a = agents_[slot];
  if (CrowdAgent* ag = CrowdAgentOf(a)) ag->followsPath = false;
  ++epoch_;
}

void CrowdDriver::RepairAfterMeshChange(int slot) {
  Agent& a = agents_[slot];
  CrowdAgent* ag = CrowdAgentOf(a);
  NavMeshAgent* c = ComponentOf(a);
  dtQueryFilter filter = FilterFor(c->areaMask);
  dtNavMeshQuery* q = mesh_->query;
  bool replan = false;
  if (!q->isValidPolyRef(ag->corridor.getFirstPoly(), &filter)) {
    if (!PlaceNear(slot, ToVector(ag->position), OnMiss::LeaveMesh, kWarnPlacement,
                   "The navigation mesh under a NavMeshAgent was carved away; it left the mesh"))
      return;
    replan = true;
  }
  if (!a.hasDestination) return;
  if (!replan) {
    const dtPolyRef* path = ag->corridor.getPath();
    const int count = ag->corridor.getPathCount();
    for (int i = 0; i < count && !replan; ++i) replan = !q->isValidPolyRef(path[i], &filter);
    replan = replan || !q->isValidPolyRef(a.destinationRef, &filter);
    // A change elsewhere may have opened the way to a destination not reached before.
    replan = replan || (c->autoRepath && a.status != NavMeshPathStatus::PathComplete);
  }
  if (!replan) return;
  if (c->autoRepath)
    PlanPath(slot);
  else
    StopAtBreak(slot);
}

// The polygon under the agent went away during a step: it goes to the mesh nearest where it
// stands, and on along its path.
void CrowdDriver::FindLostAgent(int slot) {
  Agent& a = agents_[slot];
  if (!CrowdAgentOf(a)->lost) return;
  if (!PlaceNear(slot, ToVector(CrowdAgentOf(a)->position), OnMiss::LeaveMesh, kWarnPlacement,
                 "NavMeshAgent lost the navigation mesh under it"))
    return;
  if (a.hasDestination)
    PlanPath(slot);
  else
    StopMoving(slot);
}

float CrowdDriver::StraightLength(const Vector3& from, const Vector3& to, const std::uint32_t* polys,
                                  int count) const {
  cornerBuffer_.resize(kMaxCorners * 3);
  int corners = 0;
  mesh_->query->findStraightPath(Ptr(from), Ptr(to), polys, count, cornerBuffer_.data(), nullptr, nullptr, &corners,
                                 kMaxCorners, 0);
  float total = 0;
  Vector3 previous = from;
  for (int i = 0; i < corners; ++i) {
    Vector3 p = ToVector(&cornerBuffer_[i * 3]);
    total += Distance(previous, p);
    previous = p;
  }
  if (corners == 0 || corners == kMaxCorners) total += Distance(previous, to);
  return total;
}

float CrowdDriver::ExactRemaining(const Agent& a) const {
  if (a.remainingEpoch == epoch_) return a.remaining;
  const CrowdAgent* ag = CrowdAgentOf(a);
  float total = 0;
  if (ag) {
    total = StraightLength(ToVector(ag->position), ToVector(ag->corridor.getTarget()), ag->corridor.getPath(),
                           ag->corridor.getPathCount());
    if (a.truncated) total += a.tail;
  }
  a.remaining = total;
  a.remainingEpoch = epoch_;
  return total;
}

// Top speed for this step: 0 while stopped, arrived or without a path; otherwise low enough
// near the end to brake to a stand at the stopping distance. On the last stretch the agent
// also stops avoiding: avoidance keeps a radius off the mesh's edge, so an end on an edge (a
// partial path, a destination by a wall) would never be reached.
CrowdDriver::Motion CrowdDriver::MotionFor(const Agent& a, const NavMeshAgent& c, const Tuning& t) const {
  const float speed = t.speed, acceleration = t.acceleration, stoppingDistance = t.stoppingDistance;
  const float radius = t.radius;
  if (!a.hasDestination || c.isStopped || a.status == NavMeshPathStatus::PathInvalid) return {0, false};
  const CrowdAgent* ag = CrowdAgentOf(a);
  const Vector3 target = ToVector(ag->corridor.getTarget());
  const float reach = Distance(ToVector(ag->position), target) + (a.truncated ? a.tail : 0.0f);
  const float brake = acceleration > 0 ? speed * speed / (2 * acceleration) : 0.0f;
  const float approach = radius * 2;
  // A straight line is never longer than the path.
  if (reach > stoppingDistance + std::max(brake, approach) + 0.1f) return {speed, true};
  const float left = ExactRemaining(a) - stoppingDistance;
  if (left <= kArrived) return {0, false};
  float capped = acceleration > 0 ? std::min(speed, std::sqrt(2 * acceleration * left)) : speed;
  // The crowd slows an agent in proportion to its distance to the end over the last two
  // radii, so it would only creep in; the braking above already stops it in time.
  // (It measures to the last of the corners it steers by, when that corner ends the path.)
  if (ag->cornerCount > 0 && (ag->cornerFlags[ag->cornerCount - 1] & DT_STRAIGHTPATH_END)) {
    const float slowdown =
        std::min(dtVdist2D(ag->position, &ag->corners[(ag->cornerCount - 1) * 3]), approach) / approach;
    if (slowdown < 1) capped /= std::max(slowdown, 0.05f);
  }
  return {capped, left > approach};
}

void CrowdDriver::MakeParams(Agent& a, const NavMeshAgent& c, const Tuning& t, Motion motion,
                             CrowdAgentParams& p) {
  p = CrowdAgentParams{};
  p.radius = std::min(t.radius, maxRadius_ > 0 ? maxRadius_ : t.radius);
  p.height = t.height;
  p.maxAcceleration = t.acceleration;
  p.maxSpeed = motion.maxSpeed;
  p.queryRange = p.radius * 6;
  p.separationWeight = 2;
  p.avoid = motion.avoid;
  p.filter = FilterIndex(a, c.areaMask);
}

void CrowdDriver::ApplyParameters(int slot) {
  Agent& a = agents_[slot];
  const NavMeshAgent& c = *a.stepComponent;
  MakeParams(a, c, a.tuning, MotionFor(a, c, a.tuning), crowd_->agent(a.crowd).params);
}

void CrowdDriver::WriteBack(int slot, float simulated) {
  Agent& a = agents_[slot];
  CrowdAgent* ag = CrowdAgentOf(a);
  NavMeshAgent* c = a.stepComponent;
  const Tuning& t = a.tuning;

  // Pushes between agents come on top of the steering; never let the sum beat the top speed.
  // Speed is over the ground, as the crowd steers: slopes and steps add their height.
  const float limit = t.speed * simulated;
  auto across = [&](const float* p) { return std::hypot(p[0] - a.frameStart.x, p[2] - a.frameStart.z); };
  const float distance = across(ag->position);
  if (distance > limit + 1e-5f) {
    dtQueryFilter filter = FilterFor(c->areaMask);
    Vector3 allowed = a.frameStart + (ToVector(ag->position) - a.frameStart) * (limit / distance);
    ag->corridor.movePosition(Ptr(allowed), mesh_->query, &filter);
    dtVcopy(ag->position, ag->corridor.getPos());
    if (across(ag->position) > limit + 1e-3f) {
      // Pushed round a corner, with no straight way back: stay put this frame, and set off
      // again from a stand (at full speed the same push would hold it here for good).
      ag->corridor.reset(a.frameStartRef, Ptr(a.frameStart));
      dtVcopy(ag->position, Ptr(a.frameStart));
      dtVset(ag->velocity, 0, 0, 0);
      if (a.hasDestination) PlanPath(slot);
    }
  }

  Transform* transform = a.transform;
  Vector3 position = ToVector(ag->position) + Vector3(0, t.baseOffset, 0);
  if (!IsFinite(position)) {
    Warn(a, kWarnNotANumber, "NavMeshAgent's position became a value that is not a number; it left the mesh");
    TakeOffMesh(slot);
    return;
  }
  if (transform->position() != position) transform->SetPosition(position);
  a.lastWritten = transform->position();

  if (a.updateRotation) {
    const Vector3 heading(ag->velocity[0], 0, ag->velocity[2]);
    const float speed2 = SqrMagnitude(heading);
    if (speed2 > 1e-4f) {
      const Quaternion current = transform->rotation();
      const Vector3 forward = current * Vec3::forward;
      // Most frames an agent already faces where it goes.
      const bool facing = std::fabs(forward.y) < 1e-4f && Dot(forward, heading) > 0.99999f * std::sqrt(speed2);
      if (!facing) transform->SetRotation(RotateTowards(current, LookRotation(heading), t.angularSpeed * simulated));
    }
  }
}

// --- the frame --------------------------------------------------------------------------------

void CrowdDriver::AttachMesh(BakedNavMesh* mesh) {
  DestroyCrowd();
  mesh_ = mesh;
  ++epoch_;
  if (!mesh_) {
    for (Agent& a : agents_) {
      a.hasDestination = false;
      a.status = NavMeshPathStatus::PathInvalid;
    }
    return;
  }
  int used = 0;
  float radius = mesh_->settings.agentRadius;
  for (Agent& a : agents_)
    if (a.used) {
      ++used;
      if (NavMeshAgent* c = ComponentOf(a))
        if (std::isfinite(c->radius)) radius = std::max(radius, c->radius);
    }
  int capacity = kInitialCapacity;
  while (capacity < used) capacity *= 2;
  CreateCrowd(capacity, std::max(radius, 0.01f));
  if (!crowd_) return;
  // Polygon ids of the old mesh mean nothing now: place everyone again from where they stand.
  for (int slot = 0; slot < static_cast<int>(agents_.size()); ++slot) {
    Agent& a = agents_[slot];
    NavMeshAgent* c = ComponentOf(a);
    if (!a.used || !c) continue;
    const bool had = a.hasDestination;
    const Vector3 destination = a.destination;
    a.hasDestination = false;
    a.status = NavMeshPathStatus::PathInvalid;
    if (!TryPlace(slot, c->transform()->position()) || !had) continue;
    std::uint32_t ref;
    Vector3 nearest;
    if (FindNearest(destination, DestinationExtents(*c), c->areaMask, ref, nearest)) {
      a.hasDestination = true;
      a.destination = nearest;
      a.destinationRef = ref;
      PlanPath(slot);
    }
  }
}

void CrowdDriver::Step(float deltaTime) {
  if (!mesh_ || !crowd_) return;
  ++epoch_;
  const bool moves = deltaTime > 0 && std::isfinite(deltaTime);
  const float simulated = moves ? std::min(deltaTime, kMaxStep * kMaxSubSteps) : 0.0f;
  const int steps = moves ? std::max(1, static_cast<int>(std::ceil(simulated / kMaxStep - 1e-4f))) : 0;
  const float step = moves ? simulated / steps : 0.0f;
  const std::uint32_t generation = crowdGeneration_;

  // One pass before the crowd moves (a few hundred agents' components, transforms and crowd
  // entries do not stay in the cache between passes): placement of moved agents, path repair,
  // where this frame's move starts, and the first step's steering parameters.
  if (meshChanged_) crowd_->ForgetWalls();
  const int count = static_cast<int>(agents_.size());
  for (int slot = 0; slot < count; ++slot) {
    Agent& a = agents_[slot];
    a.stepComponent = nullptr;
    if (!a.used) continue;
    NavMeshAgent* c = ComponentOf(a);
    if (!c) {
      Remove(slot);
      continue;
    }
    const Vector3 position = a.transform->position();
    bool bad = false;
    const Tuning tuning = TuningOf(*c, bad);
    if (a.crowd < 0) {
      if (!(position == a.lastPlacementTry)) TryPlace(slot, position);
      if (a.crowd < 0) continue;
    } else {
      if (tuning.radius > maxRadius_) RebuildCrowd(capacity_, tuning.radius);  // a wider agent than the crowd was made for
      if (!crowd_) return;
      if (!IsFinite(position) || Distance(position, a.lastWritten) > kCodeMoveTolerance) FollowCodeMove(slot);
      if (a.crowd >= 0 && meshChanged_) RepairAfterMeshChange(slot);
      if (a.crowd >= 0 && a.truncated && CrowdAgentOf(a)->corridor.getPathCount() < kContinueBelow) PlanPath(slot);
      if (a.crowd < 0) continue;
    }
    a.tuning = tuning;
    a.updateRotation = c->updateRotation;
    if (bad)
      Warn(a, kWarnTuning,
           "NavMeshAgent has a negative or non-finite speed, acceleration, size or offset, or too wide a radius");
    a.stepComponent = c;
    if (!moves) continue;
    const CrowdAgent* ag = CrowdAgentOf(a);
    a.frameStart = ToVector(ag->position);
    a.frameStartRef = ag->corridor.getFirstPoly();
    if (crowdGeneration_ == generation) ApplyParameters(slot);
  }
  meshChanged_ = false;
  if (!moves) return;
  // A crowd made anew in the pass (more agents, a wider one) lost the parameters set before.
  const bool remade = crowdGeneration_ != generation;

  auto stepping = [this](const Agent& a) { return a.stepComponent && a.crowd >= 0; };
  for (int s = 0; s < steps; ++s) {
    if (s > 0 || remade)
      for (int slot = 0; slot < count; ++slot)
        if (stepping(agents_[slot])) ApplyParameters(slot);
    crowd_->Update(step);
    ++epoch_;
    const bool last = s == steps - 1;
    for (int slot = 0; slot < count; ++slot) {
      if (!stepping(agents_[slot])) continue;
      FindLostAgent(slot);
      if (last && stepping(agents_[slot])) WriteBack(slot, simulated);
    }
  }
  ++epoch_;
}

// --- what the component asks ------------------------------------------------------------------

int CrowdDriver::Add(NavMeshAgent& agent) {
  const int slot = TakeFreeSlot(agents_, free_);
  Agent& a = agents_[slot];
  a = Agent{};
  a.component = &agent;
  a.transform = agent.transform();
  a.used = true;
  if (mesh_) TryPlace(slot, agent.transform()->position());
  return slot;
}

void CrowdDriver::Remove(int slot) {
  if (slot < 0 || slot >= static_cast<int>(agents_.size()) || !agents_[slot].used) return;
  Agent& a = agents_[slot];
  if (crowd_ && a.crowd >= 0) {
    crowd_->Remove(a.crowd);
    --activeCount_;
  }
  a = Agent{};
  free_.push_back(slot);
}

bool CrowdDriver::SetDestination(int slot, const Vector3& target) {
  Agent& a = agents_[slot];
  NavMeshAgent* c = ComponentOf(a);
  if (!c) return false;
  if (!Reasonable(target)) {
    Warn(a, kWarnNotANumber, "NavMeshAgent.SetDestination was given a position that is not a number");
    return false;
  }
  Vector3 position = c->transform()->position();
  if (a.crowd < 0 && mesh_ && !(position == a.lastPlacementTry)) TryPlace(slot, position);
  if (a.crowd < 0) {
    Warn(a, kWarnNotOnMesh, "NavMeshAgent.SetDestination needs the agent on the navigation mesh");
    return false;
  }
  if (!IsFinite(position) || Distance(position, a.lastWritten) > kCodeMoveTolerance) {
    FollowCodeMove(slot);
    if (a.crowd < 0) return false;
  }
  std::uint32_t ref;
  Vector3 nearest;
  if (!FindNearest(target, DestinationExtents(*c), c->areaMask, ref, nearest)) {
    Warn(a, kWarnDestination, "NavMeshAgent.SetDestination: the destination is not near the navigation mesh");
    return false;
  }
  a.hasDestination = true;
  a.destination = nearest;
  a.destinationRef = ref;
  PlanPath(slot);
  return true;
}

Vector3 CrowdDriver::Destination(int slot) const {
  const Agent& a = agents_[slot];
  if (a.hasDestination) return a.destination;
  const NavMeshAgent* c = ComponentOf(a);
  return c ? c->transform()->position() : Vector3(0.0f);
}

float CrowdDriver::RemainingDistance(int slot) const {
  const Agent& a = agents_[slot];
  if (!a.hasDestination || a.crowd < 0) return 0;
  if (a.status == NavMeshPathStatus::PathInvalid) return Mathf::Infinity;
  return ExactRemaining(a);
}

bool CrowdDriver::HasPath(int slot) const {
  const Agent& a = agents_[slot];
  return a.crowd >= 0 && a.hasDestination && a.status != NavMeshPathStatus::PathInvalid;
}

NavMeshPathStatus CrowdDriver::PathStatus(int slot) const {
  const Agent& a = agents_[slot];
  return a.crowd >= 0 && a.hasDestination ? a.status : NavMeshPathStatus::PathInvalid;
}

Vector3 CrowdDriver::Velocity(int slot) const {
  const CrowdAgent* ag = CrowdAgentOf(agents_[slot]);
  return ag ? ToVector(ag->velocity) : Vector3(0.0f);
}

bool CrowdDriver::IsOnNavMesh(int slot) const { return agents_[slot].crowd >= 0; }

void CrowdDriver::ResetPath(int slot) {
  Agent& a = agents_[slot];
  a.hasDestination = false;
  a.status = NavMeshPathStatus::PathInvalid;
  a.truncated = false;
  StopMoving(slot);
}

bool CrowdDriver::Warp(int slot, const Vector3& position) {
  Agent& a = agents_[slot];
  NavMeshAgent* c = ComponentOf(a);
  if (!c) return false;
  if (!Reasonable(position)) {
    Warn(a, kWarnNotANumber, "NavMeshAgent.Warp was given a position that is not a number");
    return false;
  }
  bool bad = false;
  Tuning t = TuningOf(*c, bad);
  // A warp that misses the mesh leaves the agent where it was.
  const std::optional<Vector3> placed = PlaceNear(slot, position - Vector3(0, t.baseOffset, 0), OnMiss::Stay, kWarnWarp,
                                                  "NavMeshAgent.Warp: the position is not near the navigation mesh");
  if (!placed) return false;
  ResetPath(slot);
  Transform* transform = c->transform();
  transform->SetPosition(*placed + Vector3(0, t.baseOffset, 0));
  a.lastWritten = transform->position();
  a.lastPlacementTry = a.lastWritten;
  return true;
}

}  // namespace rr::nav
