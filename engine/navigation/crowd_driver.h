#pragma once
// Internal to engine/navigation: NavMeshAgents on our Crowd. Paths are planned here, in full
// and at once, and handed to the crowd's corridors; the crowd steers, avoids and moves.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/navigation/nav_mesh_path.h"

namespace rr {
class NavMeshAgent;
class Transform;
}

namespace rr::nav {

class BakedNavMesh;
class Crowd;
struct CrowdAgent;
struct CrowdAgentParams;

// A NavMeshAgent's tuning, with anything negative, not a number or absurdly wide replaced.
struct AgentTuning {
  float speed, acceleration, angularSpeed, stoppingDistance, radius, height, baseOffset;
};

class CrowdDriver {
 public:
  CrowdDriver();
  ~CrowdDriver();
  CrowdDriver(const CrowdDriver&) = delete;
  CrowdDriver& operator=(const CrowdDriver&) = delete;

  // A new mesh (or none): agents are placed on it again and keep their destinations.
  void AttachMesh(BakedNavMesh* mesh);
  // Carving rebuilt tiles: paths through them are repaired before the next move.
  void MarkMeshChanged() { meshChanged_ = true; }
  // One frame: placement of moved agents, path repair, crowd update, transform write-back.
  void Step(float deltaTime);

  int Add(NavMeshAgent& agent);
  void Remove(int slot);
  bool SetDestination(int slot, const Vector3& target);
  Vector3 Destination(int slot) const;
  float RemainingDistance(int slot) const;
  bool HasPath(int slot) const;
  NavMeshPathStatus PathStatus(int slot) const;
  Vector3 Velocity(int slot) const;
  bool IsOnNavMesh(int slot) const;
  void ResetPath(int slot);
  bool Warp(int slot, const Vector3& position);

 private:
  struct Agent {
    Ref<NavMeshAgent> component;
    // The component's transform, read without going through the component and its object (a
    // few hundred agents do not keep those in the cache). It lives as long as its object, so
    // it is safe to use whenever the component still resolves.
    Transform* transform = nullptr;
    bool used = false;
    int crowd = -1;               // index in the crowd while on the mesh
    bool hasDestination = false;
    Vector3 destination{0.0f};    // on the mesh
    std::uint32_t destinationRef = 0;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    bool truncated = false;       // the corridor holds a first stretch of the path; more is planned near its end
    float tail = 0;               // length of the path past the stretch
    Vector3 lastWritten{0.0f};    // the transform position the driver left; anything else is a move by code
    Vector3 lastPlacementTry{Mathf::Infinity};
    Vector3 frameStart{0.0f};     // where this frame's move began, to cap it
    std::uint32_t frameStartRef = 0;
    std::uint8_t warned = 0;      // kinds of bad input already logged
    mutable std::uint64_t remainingEpoch = 0;
    mutable float remaining = 0;
    // Resolved in Step's first pass for its later ones; not for use outside Step.
    NavMeshAgent* stepComponent = nullptr;
    AgentTuning tuning{};
    bool updateRotation = false;
  };
  enum Warning : std::uint8_t {
    kWarnPlacement = 1, kWarnDestination = 2, kWarnNotOnMesh = 4, kWarnNotANumber = 8, kWarnTuning = 16,
    kWarnWarp = 32, kWarnFilters = 64,
  };

  void Warn(Agent& a, Warning kind, const char* message) const;
  NavMeshAgent* ComponentOf(const Agent& a) const;
  CrowdAgent* CrowdAgentOf(const Agent& a) const;
  void CreateCrowd(int capacity, float maxRadius);
  void DestroyCrowd();
  // A bigger crowd (more agents, or a wider agent): everyone moves over with their paths.
  void RebuildCrowd(int capacity, float maxRadius);
  int FilterIndex(Agent& a, int areaMask);
  bool FindNearest(const Vector3& point, const Vector3& halfExtents, int areaMask, std::uint32_t& ref,
                   Vector3& nearest) const;
  Vector3 PlacementExtents(const NavMeshAgent& c) const;
  Vector3 DestinationExtents(const NavMeshAgent& c) const;
  void PlaceCrowdAgent(int index, const Vector3& meshPoint, std::uint32_t ref);
  bool AddToCrowd(int slot, const Vector3& meshPoint, std::uint32_t ref);
  enum class OnMiss { Stay, LeaveMesh };
  // Puts the agent on the mesh point nearest meshPoint within its placement box, into the crowd
  // if it is not in it. With no polygon that near: one warning of that kind and, for LeaveMesh,
  // the agent leaves the mesh. The point it stands on, or nothing.
  std::optional<Vector3> PlaceNear(int slot, const Vector3& meshPoint, OnMiss onMiss, Warning kind,
                                   const char* message);
  bool TryPlace(int slot, const Vector3& transformPosition);
  void TakeOffMesh(int slot);
  void FollowCodeMove(int slot);
  bool PlanPath(int slot);
  void StopAtBreak(int slot);
  void StopMoving(int slot);
  void RepairAfterMeshChange(int slot);
  float StraightLength(const Vector3& from, const Vector3& to, const std::uint32_t* polys, int count) const;
  float ExactRemaining(const Agent& a) const;
  struct Motion {
    float maxSpeed;
    bool avoid;  // steer around other agents coming its way, and the mesh's edges
  };
  Motion MotionFor(const Agent& a, const NavMeshAgent& c, const AgentTuning& t) const;
  void MakeParams(Agent& a, const NavMeshAgent& c, const AgentTuning& t, Motion motion, CrowdAgentParams& params);
  // These three run inside Step, on the component and tuning it resolved.
  void ApplyParameters(int slot);
  void FindLostAgent(int slot);
  void WriteBack(int slot, float simulated);

  BakedNavMesh* mesh_ = nullptr;
  std::unique_ptr<Crowd> crowd_;
  int capacity_ = 0;
  std::uint32_t crowdGeneration_ = 0;  // bumped whenever the crowd is made anew
  int activeCount_ = 0;
  float maxRadius_ = 0;
  std::vector<Agent> agents_;
  std::vector<int> free_;
  std::vector<int> filterMasks_;  // crowd filter i lets through filterMasks_[i]
  std::vector<std::uint32_t> pathBuffer_;
  mutable std::vector<float> cornerBuffer_;
  mutable std::uint64_t epoch_ = 1;  // bumped by every move and path change; keys the remaining-distance cache
  bool meshChanged_ = false;
};

}  // namespace rr::nav
