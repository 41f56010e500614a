/*
 * Stores a capsule's centre, radius, height and axis and hands them to the base Collider as a
 * LocalShape, from which the world-space shape is computed. Each setter that accepts a value ends
 * in MarkShapeChanged, which passes the change on to physics; a rejected value leaves the old one
 * in place.
 */
#include "engine/physics/capsule_collider.h"

#include <cmath>

#include "engine/core/debug.h"

namespace rr {

void CapsuleCollider::SetCenter(const Vector3& value) {
  if (!IsFinite(value)) {
    WarnIfInvalid(false, "the centre");
    return;
  }
  center_ = value;
  MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
  // Stored before the check, even when it is NaN or negative: the shape then fails
  // ColliderGeometry::IsValid until a later call sets a usable radius.
  radius_ = value;
  WarnIfInvalid(std::isfinite(value) && value > 0, "the radius");
  MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
  if (!std::isfinite(value)) {
    WarnIfInvalid(false, "the height");
    return;
  }
  WarnIfInvalid(value >= 0, "the height");
  height_ = value;  // shorter than the diameter makes a ball, as the header says
  MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    Debug::LogWarning("CapsuleCollider: direction must be 0 (x), 1 (y) or 2 (z); ignored.", this);
    return;
  }
  direction_ = axis;
  MarkShapeChanged();
}

Collider::LocalShape CapsuleCollider::localShape() const {
  LocalShape s;
  s.shape = ColliderShape::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

void CapsuleCollider::Describe(Inspector& in) const {
  Collider::Describe(in);
  in.Field("center", center_);
  in.Field("radius", radius_);
  in.Field("height", height_);
  in.Field("direction", direction_);
}

}  // namespace rr
