/*
 * Stores a sphere's local centre and radius, marks the shape as changed after a change, and hands
 * both values out as a LocalShape or to the inspector.
 */
#include "engine/physics/sphere_collider.h"

#include <cmath>

namespace rr {

void SphereCollider::SetCenter(const Vector3& value) {
  if (!IsFinite(value)) {
    WarnIfInvalid(false, "the centre");
    return;
  }
  center_ = value;
  MarkShapeChanged();
}

void SphereCollider::SetRadius(float value) {
  // Stored even when invalid, unlike a bad centre, which leaves the old one in place.
  radius_ = value;
  WarnIfInvalid(std::isfinite(value) && value > 0, "the radius");
  MarkShapeChanged();
}

Collider::LocalShape SphereCollider::localShape() const {
  LocalShape s;
  s.shape = ColliderShape::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void SphereCollider::Describe(Inspector& in) const {
  Collider::Describe(in);
  in.Field("center", center_);
  in.Field("radius", radius_);
}

}  // namespace rr
