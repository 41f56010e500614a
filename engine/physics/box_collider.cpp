/*
 * Stores a box's local centre and size and supplies them to Collider as a LocalShape, marking the
 * shape changed after each accepted edit.
 */
#include "engine/physics/box_collider.h"

namespace rr {

void BoxCollider::SetCenter(const Vector3& value) {
  if (!IsFinite(value)) {
    WarnIfInvalid(false, "the centre");
    return;
  }
  center_ = value;
  MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& value) {
  // Stored even when invalid, unlike a bad centre, which is dropped and leaves the old value.
  size_ = value;
  WarnIfInvalid(IsFinite(value) && value.x > 0 && value.y > 0 && value.z > 0, "every axis of the size");
  MarkShapeChanged();
}

Collider::LocalShape BoxCollider::localShape() const {
  LocalShape s;
  s.shape = ColliderShape::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void BoxCollider::Describe(Inspector& in) const {
  Collider::Describe(in);
  in.Field("center", center_);
  in.Field("size", size_);
}

}  // namespace rr
