#pragma once
// Walks its object over the navigation mesh toward a destination, steering around other agents.
//
// The navigation system moves agents once a frame, before Update, and writes the object's
// position (mesh point plus baseOffset) and, with updateRotation, turns it toward its velocity.
// A position set by code is respected: the agent is placed again at the nearest mesh point.
// Tuning fields are read every frame, so a change applies to the next move.
#include "engine/core/component.h"
#include "engine/navigation/nav_mesh.h"

namespace rr {

class NavigationSystem;

class NavMeshAgent final : public Behaviour {
 public:
  float speed = 3.5f;             // top speed over the ground, m/s; no frame moves the agent farther
  float acceleration = 8.0f;      // m/s², also used to brake before the stopping distance
  float angularSpeed = 120.0f;    // deg/s while turning toward the velocity
  float stoppingDistance = 0.0f;  // stops once the path left is this short
  float radius = 0.5f;            // for avoidance between agents
  float height = 2.0f;
  float baseOffset = 0.0f;        // the object's height above the mesh point
  int areaMask = NavMesh::AllAreas;
  bool autoRepath = true;         // re-plan when the mesh changes under the path; else stop at the break
  bool updateRotation = true;
  bool isStopped = false;         // brakes and holds; the path and destination stay

  // Plans at once from the agent's mesh point to the mesh point nearest target. False, with
  // one log line per agent, when the agent is off the mesh or the target is not near the mesh.
  bool SetDestination(const Vector3& target);
  // The accepted destination on the mesh (the agent's position when there is none).
  Vector3 destination() const;
  // Along the path; 0 without a path. Counts the whole way from the moment a destination is set.
  float remainingDistance() const;
  bool pathPending() const { return false; }  // paths are computed inside SetDestination
  bool hasPath() const;
  NavMeshPathStatus pathStatus() const;
  Vector3 velocity() const;                   // m/s, world space
  bool isOnNavMesh() const;
  void ResetPath();
  // Moves the agent to the mesh point nearest position, dropping its path. False (agent left
  // where it was) when there is none.
  bool Warp(const Vector3& position);

  void OnEnable() override;
  void OnDisable() override;
  void Describe(Inspector& in) const override;

 private:
  friend class NavigationSystem;
  void WarnDisabled(const char* call);
  NavigationSystem* system_ = nullptr;  // set while enabled; systems outlive every component
  int slot_ = -1;
  bool warnedDisabled_ = false;
};

}  // namespace rr
