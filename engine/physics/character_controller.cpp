/*
 * Holds an upright capsule's settings and passes each motion to the world's PhysicsWorld, which
 * does the sweeping and writes the grounded state, flags and velocity back as a friend. The shape
 * setters check, store and then call MarkShapeChanged, so that physics learns of the new capsule.
 */
#include "engine/physics/character_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace rr {

CollisionFlags CharacterController::Move(const Vector3& motion) {
  // Returning here leaves the grounded state, flags and velocity as the last move set them.
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  return gameObject()->world().System<PhysicsWorld>().MoveCharacter(*this, motion);
}

void CharacterController::SetRadius(float value) {
  radius_ = value;
  WarnIfInvalid(std::isfinite(value) && value > 0, "the radius");
  MarkShapeChanged();
}

void CharacterController::SetHeight(float value) {
  if (!std::isfinite(value)) {
    WarnIfInvalid(false, "the height");
    return;
  }
  // A negative height is still stored; worldGeometry() answers it with a zero radius, which makes
  // the shape invalid. Zero passes and gives a ball.
  WarnIfInvalid(value >= 0, "the height");
  height_ = value;
  MarkShapeChanged();
}

void CharacterController::SetCenter(const Vector3& value) {
  if (!IsFinite(value)) {
    WarnIfInvalid(false, "the centre");
    return;
  }
  center_ = value;
  MarkShapeChanged();
}

Collider::LocalShape CharacterController::localShape() const {
  LocalShape s;
  s.shape = ColliderShape::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = 1;
  return s;
}

void CharacterController::Describe(Inspector& in) const {
  Collider::Describe(in);
  in.Field("center", center_);
  in.Field("radius", radius_);
  in.Field("height", height_);
  in.Field("slopeLimit", slopeLimit);
  in.Field("stepOffset", stepOffset);
  in.Field("skinWidth", skinWidth);
  in.Field("minMoveDistance", minMoveDistance);
  in.Field("isGrounded", isGrounded_);
  in.Field("velocity", velocity_);
  in.Field("collisionFlags", flags_);
}

}  // namespace rr
