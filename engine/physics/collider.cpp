/*
 * Turns a collider's local shape into world space and keeps the physics world informed of it.
 * worldGeometry() asks the subclass for its LocalShape, applies the transform, and returns a
 * ColliderGeometry that answers validity, bounds and closest-point questions by itself. It is
 * recomputed on every call, so it follows the transform without any caching here. OnEnable
 * registers the collider and OnDisable unregisters it; shape changes are reported only while it
 * holds a slot in proxy_.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace rr {
namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Quaternion& q) { return Finite(q.w) && Finite(q.x) && Finite(q.y) && Finite(q.z); }
bool Positive(float v) { return Finite(v) && v > 0.0f; }

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
  Vector3 ab = b - a;
  float len2 = Dot(ab, ab);
  // End points that coincide, as in a ball-shaped capsule, would otherwise divide by zero below.
  if (len2 <= 1e-12f) return a;
  float t = Mathf::Clamp01(Dot(p - a, ab) / len2);
  return a + ab * t;
}

Vector3 ClosestOnBall(const Vector3& c, float r, const Vector3& p) {
  Vector3 d = p - c;
  float len2 = Dot(d, d);
  // Also covers p at the centre, where the length is zero and there is no direction to scale.
  if (len2 <= r * r) return p;
  return c + d * (r / std::sqrt(len2));
}

}  // namespace

bool ColliderGeometry::IsValid() const {
  if (!IsFinite(center) || !Finite(rotation)) return false;
  switch (shape) {
    case ColliderShape::Box:
      return Positive(halfExtents.x) && Positive(halfExtents.y) && Positive(halfExtents.z);
    case ColliderShape::Sphere:
      return Positive(radius);
    case ColliderShape::Capsule:
      return Positive(radius) && IsFinite(pointA) && IsFinite(pointB);
  }
  return false;
}

Bounds ColliderGeometry::WorldBounds() const {
  Bounds b;
  b.center = center;
  switch (shape) {
    case ColliderShape::Box: {
      glm::mat3 r = glm::mat3_cast(rotation);
      // Each world axis sums how far the three rotated half extents reach along it. Half extents
      // (2, 1, 1) turned 45° about z give 0.707 × 2 + 0.707 × 1 ≈ 2.12 in x and y, and 1 in z.
      for (int axis = 0; axis < 3; ++axis)
        b.extents[axis] = std::fabs(r[0][axis]) * halfExtents.x + std::fabs(r[1][axis]) * halfExtents.y +
                          std::fabs(r[2][axis]) * halfExtents.z;
      break;
    }
    case ColliderShape::Sphere:
      b.extents = Vector3(radius);
      break;
    case ColliderShape::Capsule:
      b.SetMinMax(glm::min(pointA, pointB) - Vector3(radius), glm::max(pointA, pointB) + Vector3(radius));
      break;
  }
  return b;
}

Vector3 ColliderGeometry::ClosestPoint(const Vector3& point) const {
  switch (shape) {
    case ColliderShape::Box: {
      Vector3 local = Inverse(rotation) * (point - center);
      Vector3 clamped = glm::clamp(local, -halfExtents, halfExtents);
      // The clamp leaves an inside point unchanged, so it is returned as given, without the
      // rounding of a trip through local space.
      if (clamped == local) return point;
      return center + rotation * clamped;
    }
    case ColliderShape::Sphere:
      return ClosestOnBall(center, radius, point);
    case ColliderShape::Capsule:
      return ClosestOnBall(ClosestOnSegment(pointA, pointB, point), radius, point);
  }
  return point;
}

Collider::~Collider() {
  // The derived part is already destroyed here, so nothing called from this point may reach the
  // pure virtual localShape().
  if (!gameObject()) return;
  if (auto* physics = gameObject()->world().FindSystem<PhysicsWorld>()) {
    physics->Unregister(*this, false);  // normally done in OnDisable already
    physics->Forget(*this);
  }
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  MarkShapeChanged();
}

ColliderGeometry Collider::worldGeometry() const {
  const LocalShape s = localShape();
  const Transform* t = transform();
  ColliderGeometry g;
  g.shape = s.shape;
  if (!t) return g;
  // A mirrored object has negative scale; without the absolute value its sizes would turn negative
  // and IsValid() would reject them.
  const Vector3 scale = glm::abs(t->lossyScale());
  g.rotation = t->rotation();
  g.center = t->TransformPoint(s.center);
  switch (s.shape) {
    case ColliderShape::Box:
      g.halfExtents = s.size * scale * 0.5f;
      break;
    case ColliderShape::Sphere:
      g.radius = s.radius * std::max({scale.x, scale.y, scale.z});
      g.pointA = g.pointB = g.center;
      break;
    case ColliderShape::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      // The two modulo terms pick the axes across the capsule. With radius 0.5, height 2,
      // direction 1 and scale (1, 3, 2), the radius becomes 0.5 × 2 = 1, the height 6, and half 3
      // - 1 = 2, so the end spheres sit 2 either side of the centre. Clamping half at zero makes a
      // too short capsule a ball.
      g.radius = s.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      if (s.height < 0.0f) g.radius = 0.0f;  // a negative height is as invalid as a zero radius
      const float height = s.height * scale[axis];
      const float half = std::max(height * 0.5f - g.radius, 0.0f);
      Vector3 localAxis(0.0f);
      localAxis[axis] = 1.0f;
      const Vector3 worldAxis = g.rotation * localAxis;
      g.pointA = g.center - worldAxis * half;
      g.pointB = g.center + worldAxis * half;
      break;
    }
  }
  return g;
}

Bounds Collider::bounds() const {
  if (!isActiveAndEnabled()) return Bounds();
  ColliderGeometry g = worldGeometry();
  return g.IsValid() ? g.WorldBounds() : Bounds();
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
  if (!isActiveAndEnabled() || !IsFinite(point)) return point;
  ColliderGeometry g = worldGeometry();
  return g.IsValid() ? g.ClosestPoint(point) : point;
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? GetComponentInParent<Rigidbody>() : nullptr; }

bool Collider::isStatic() const {
  return gameObject() && !attachedRigidbody() && !GetComponent<CharacterController>();
}

void Collider::Describe(Inspector& in) const {
  in.Field("enabled", enabled());
  in.Field("isTrigger", isTrigger_);
}

void Collider::OnEnable() { gameObject()->world().System<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (auto* physics = gameObject()->world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Collider::MarkShapeChanged() {
  // A change made while unregistered needs no report, because worldGeometry() reads the stored
  // values afresh whenever it is asked.
  if (proxy_ < 0 || !gameObject()) return;
  if (auto* physics = gameObject()->world().FindSystem<PhysicsWorld>()) physics->ShapeChanged(*this);
}

void Collider::WarnIfInvalid(bool valid, const char* what) {
  // One flag serves all the values of a collider and is not reset, so after the first warning
  // later bad values pass silently.
  if (valid || warnedInvalid_) return;
  warnedInvalid_ = true;
  Debug::LogWarning(std::string(TypeName()) + ": " + what + " must be a positive number; the collider takes no part in physics.",
                    this);
}

}  // namespace rr
