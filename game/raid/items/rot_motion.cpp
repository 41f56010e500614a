/*
 * Animates a body and two feet by calculation. Start records each part's local rest pose and a
 * phase, and Update computes the pose afresh from the clock and those values, so errors do not
 * build up and a change between rest and walking takes effect in the same frame. Start must
 * capture the rest pose before the first Update moves anything.
 */
#include "game/raid/items/rot_motion.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/foundation/character_animation.h"

namespace rr {

namespace {
constexpr float kTau = 6.2831853f;
}  // namespace

void RotMotion::Start() {
  animator_ = GetComponentInChildren<Animator>(true);
  if (Transform* b = body.get()) bodyRest_ = b->localPosition(), bodyScale_ = b->localScale();
  if (Transform* f = leftFoot.get()) leftRest_ = f->localPosition();
  if (Transform* f = rightFoot.get()) rightRest_ = f->localPosition();
  // The golden angle spreads neighbours' phases evenly, the same every run.
  phase_ = std::fmod(static_cast<float>(gameObject()->id().index) * 2.3999632f, kTau);
}

void RotMotion::Update() {
  Animator* a = animator_.get();
  walking_ = a && a->GetBool(CharacterAnimation::ItemIsMove);
  const float t = Time::time();
  const float rate = walking_ ? stepRate * 2 : bobRate;  // a walk bobs once a step
  const float wave = std::sin(t * rate * kTau + phase_);
  if (Transform* b = body.get()) {
    // With bobHeight 0.035 the rise runs from 0 to 0.035 at rest and from 0 to 0.07 walking, so
    // the body does not dip below its rest position.
    const float rise = (walking_ ? std::abs(wave) * 2 : wave * 0.5f + 0.5f) * bobHeight;
    b->SetLocalPosition(bodyRest_ + Vector3(0, rise, 0));
    // Wider as it sinks, taller as it rises, keeping about its volume.
    const float squash = 1 + 0.06f * (walking_ ? std::abs(wave) - 0.5f : wave);
    // At squash 1.06 the height grows by 6 % while width and depth shrink to about 0.97, since
    // each is divided by the square root.
    b->SetLocalScale(Vector3(bodyScale_.x / std::sqrt(squash), bodyScale_.y * squash, bodyScale_.z / std::sqrt(squash)));
  }
  const float stride = t * stepRate * kTau + phase_;
  auto step = [&](Transform* foot, const Vector3& rest, float offset) {
    if (!foot) return;
    const float s = std::sin(stride + offset);
    foot->SetLocalPosition(walking_ ? rest + Vector3(0, std::max(0.0f, s) * stepHeight, std::cos(stride + offset) * stepHeight)
                                    : rest);
  };
  step(leftFoot.get(), leftRest_, 0);
  // Half a turn apart, so one foot lifts while the other stays at rest height.
  step(rightFoot.get(), rightRest_, kTau * 0.5f);
}

void RotMotion::Describe(Inspector& in) const {
  in.Field("body", body);
  in.Field("leftFoot", leftFoot);
  in.Field("rightFoot", rightFoot);
  in.Field("walking", walking_);
}

}  // namespace rr
