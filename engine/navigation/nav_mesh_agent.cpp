/*
 * Connects an agent component to the crowd driver inside its world's navigation system. Enabling
 * stores the system and a slot number; later calls pass that slot to the driver, which holds the
 * path and movement state. A null system_ marks the agent as disabled: queries then return
 * fallbacks, and commands do nothing or return false.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_system_impl.h"

namespace rr {

void NavMeshAgent::OnEnable() {
  // Taken from the object's own world, not the current one, so the agent joins the right crowd
  // whichever world is current.
  system_ = &gameObject()->world().System<NavigationSystem>();
  slot_ = system_->impl_->crowd.Add(*this);
}

void NavMeshAgent::OnDisable() {
  // Remove needs both fields, so it runs before they are cleared; the null check makes a repeated
  // disable do nothing.
  if (system_) system_->impl_->crowd.Remove(slot_);
  system_ = nullptr;
  slot_ = -1;
}

// One flag serves both callers: once SetDestination has warned, a later Warp on the same disabled
// agent returns false without a log line.
void NavMeshAgent::WarnDisabled(const char* call) {
  if (warnedDisabled_) return;
  warnedDisabled_ = true;
  Debug::LogWarning(std::string("NavMeshAgent.") + call + " was called on an agent that is not enabled", this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!system_) {
    WarnDisabled("SetDestination");
    return false;
  }
  return system_->impl_->crowd.SetDestination(slot_, target);
}

Vector3 NavMeshAgent::destination() const {
  return system_ ? system_->impl_->crowd.Destination(slot_) : transform()->position();
}

// A disabled agent also reports 0, so the number alone does not prove arrival; isOnNavMesh is
// false in that case.
float NavMeshAgent::remainingDistance() const { return system_ ? system_->impl_->crowd.RemainingDistance(slot_) : 0; }

bool NavMeshAgent::hasPath() const { return system_ && system_->impl_->crowd.HasPath(slot_); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return system_ ? system_->impl_->crowd.PathStatus(slot_) : NavMeshPathStatus::PathInvalid;
}

Vector3 NavMeshAgent::velocity() const { return system_ ? system_->impl_->crowd.Velocity(slot_) : Vector3(0.0f); }

bool NavMeshAgent::isOnNavMesh() const { return system_ && system_->impl_->crowd.IsOnNavMesh(slot_); }

void NavMeshAgent::ResetPath() {
  if (system_) system_->impl_->crowd.ResetPath(slot_);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  if (!system_) {
    WarnDisabled("Warp");
    return false;
  }
  return system_->impl_->crowd.Warp(slot_, position);
}

// Goes through the public getters, which never warn, so inspecting a disabled agent shows the
// fallbacks and leaves the one warning unspent.
void NavMeshAgent::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Field("isOnNavMesh", isOnNavMesh());
  in.Field("hasPath", hasPath());
  in.Field("pathPending", pathPending());
  in.Enum("pathStatus", ToString(pathStatus()));
  in.Field("isStopped", isStopped);
  in.Field("destination", destination());
  in.Field("remainingDistance", remainingDistance());
  in.Field("velocity", velocity());
  in.Field("speed", speed);
  in.Field("acceleration", acceleration);
  in.Field("angularSpeed", angularSpeed);
  in.Field("stoppingDistance", stoppingDistance);
  in.Field("radius", radius);
  in.Field("height", height);
  in.Field("baseOffset", baseOffset);
  in.Field("areaMask", areaMask);
  in.Field("autoRepath", autoRepath);
  in.Field("updateRotation", updateRotation);
}

}  // namespace rr
