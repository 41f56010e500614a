#pragma once
// Base of the box, sphere and capsule colliders (and of the character controller's capsule).
//
// Shape values are set through setters so the physics world learns of a change at once; moves
// of the object's transform are picked up before the next query or fixed step. A collider takes
// part in physics while it is enabled and its object is active.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/bounds.h"
#include "engine/math/quaternion.h"

namespace rr {

class Rigidbody;
class PhysicsWorld;

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule };

// A collider's shape in world space, with the transform's scale applied.
struct ColliderGeometry {
  ColliderShape shape = ColliderShape::Box;
  Vector3 center{0.0f};                  // world centre of the shape
  Quaternion rotation{1, 0, 0, 0};       // world rotation of the shape's local axes
  Vector3 halfExtents{0.0f};             // box: half the size along its local axes
  float radius = 0.0f;                   // sphere and capsule
  Vector3 pointA{0.0f}, pointB{0.0f};    // capsule: centres of its two end spheres (equal for a ball)

  // False for a shape with a zero, negative or non-finite size, or a non-finite pose: such a
  // collider is left out of physics entirely.
  bool IsValid() const;
  Bounds WorldBounds() const;
  Vector3 ClosestPoint(const Vector3& point) const;  // the point itself when inside
};

class Collider : public Component {
 public:
  ~Collider() override;

  virtual ColliderShape shape() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);

  // World-space shape, computed from the current transform. Valid even while disabled.
  ColliderGeometry worldGeometry() const;
  // World axis-aligned box around the shape; empty (zero size at the origin) while the collider
  // is disabled, its object inactive, or its shape invalid.
  Bounds bounds() const;
  // Point on or in the collider nearest to point; the point itself when inside, and when the
  // collider is disabled or invalid.
  Vector3 ClosestPoint(const Vector3& point) const;
  // The Rigidbody on this object or the nearest ancestor, or null.
  Rigidbody* attachedRigidbody() const;
  // Nothing moves it through physics: no Rigidbody on it or an ancestor, and no
  // CharacterController on its object. The navigation bake uses the static solid ones.
  bool isStatic() const;

  void Describe(Inspector& in) const override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // The shape in the object's local space, before scale.
  struct LocalShape {
    ColliderShape shape = ColliderShape::Box;
    Vector3 center{0.0f};
    Vector3 size{1.0f};   // box
    float radius = 0.5f;  // sphere, capsule
    float height = 2.0f;  // capsule, end to end
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  };
  virtual LocalShape localShape() const = 0;
  // Subclasses call this after every change to their shape values.
  void MarkShapeChanged();
  // Logs once per collider when a shape value is zero, negative or not a number.
  void WarnIfInvalid(bool valid, const char* what);

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  bool warnedInvalid_ = false;
  std::int32_t proxy_ = -1;  // slot in the physics world while registered
};

}  // namespace rr
