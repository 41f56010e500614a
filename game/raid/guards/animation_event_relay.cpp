/*
 * Awake finds the guard and registers the event handler, so both are in place before Start warns
 * about a missing guard; without a guard the event does nothing.
 */
#include "game/raid/guards/animation_event_relay.h"

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "game/raid/guards/base_guard_controller.h"

namespace rr {

void AnimationEventRelay::Awake() {
  parentManager = GetComponentInParent<BaseGuardController>();
  // Registered from code under this name, so the clip's event name must match it exactly.
  if (auto* animator = GetComponent<Animator>())
    animator->AddEventHandler(this, "PerformAttack", [this] { PerformAttack(); });
}

void AnimationEventRelay::Start() {
  if (!parentManager) Debug::LogWarning("[AnimationEventRelay] No BaseGuardController found in parent hierarchy.", this);
}

void AnimationEventRelay::PerformAttack() {
  if (BaseGuardController* guard = parentManager.get()) guard->PerformAttack();
}

void AnimationEventRelay::Describe(Inspector& in) const { in.Field("parentManager", parentManager); }

}  // namespace rr
