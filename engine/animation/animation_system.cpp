#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/world.h"

namespace rr {

AnimationSystem::AnimationSystem(World& world) : world_(world) {}

void AnimationSystem::Register(Animator* animator) {
  if (!animator || std::find(animators_.begin(), animators_.end(), animator) != animators_.end()) return;
  animators_.push_back(animator);
}

void AnimationSystem::Unregister(Animator* animator) {
  // Leaves a hole so a pass in progress keeps its place; the pass closes it afterwards.
  auto it = std::find(animators_.begin(), animators_.end(), animator);
  if (it == animators_.end()) return;
  *it = nullptr;
  needsCompaction_ = true;
}

std::size_t AnimationSystem::animatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::OnAnimate(float deltaTime) {
  const float unscaled = world_.time().unscaledDeltaTime;
  // Animators enabled by an event handler during the pass start next frame.
  const std::size_t n = animators_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Animator* a = animators_[i];
    if (a) a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : deltaTime);
  }
  if (needsCompaction_) {
    std::erase(animators_, nullptr);
    needsCompaction_ = false;
  }
}

}  // namespace rr
