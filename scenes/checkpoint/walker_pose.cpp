/*
 * Feeds the Animator from a person's state on each update: agent speed drives the legs, and an
 * active child under the hand slot switches the arm layer fully on or off.
 */
#include "scenes/checkpoint/walker_pose.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "scenes/checkpoint/walker_animator_controller.h"

namespace rr::checkpoint {

namespace {
bool HoldsSomething(const Transform* hand) {
  if (!hand) return false;
  for (const Transform* child : hand->children())
    if (child->gameObject()->activeSelf()) return true;
  return false;
}
}  // namespace

void WalkerPose::Update() {
  // Retries each update until an agent is found, then stops for good; without one the Animator
  // still runs at speed 0.
  if (!agent_ && !searched_) {
    animator_ = GetComponent<Animator>();
    agent_ = GetComponent<NavMeshAgent>();
    searched_ = static_cast<bool>(agent_);
  }
  Animator* animator = animator_.get();
  if (!animator) return;
  const NavMeshAgent* agent = agent_.get();
  animator->SetFloat(kMovementSpeed, agent ? Magnitude(agent->velocity()) : 0.0f);
  animator->SetLayerWeight(kHoldLayer, HoldsSomething(hand.get()) ? 1.0f : 0.0f);
}

void WalkerPose::Describe(Inspector& in) const {
  in.Field("hand", hand);
  in.Field("animator", animator_);
  in.Field("agent", agent_);
}

}  // namespace rr::checkpoint
