#pragma once
// A capsule moved only by Move: it sweeps through the world, slides along solid colliders,
// climbs steps up to stepOffset, keeps to the ground on the way down, and reports what it
// touched. It is also a collider for triggers and queries (its capsule, upright along y).
#include <cstdint>

#include "engine/physics/collider.h"

namespace rr {

enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool Any(CollisionFlags f) { return f != CollisionFlags::None; }

class CharacterController final : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Capsule; }

  // Moves by motion (world units, usually speed × frame time). Returns what the capsule touched
  // on the way. Does nothing while disabled or inactive, and ignores a non-finite motion.
  CollisionFlags Move(const Vector3& motion);

  bool isGrounded() const { return isGrounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // Actual displacement of the last Move divided by the frame time it covered.
  Vector3 velocity() const { return velocity_; }

  float radius() const { return radius_; }
  float height() const { return height_; }
  Vector3 center() const { return center_; }
  void SetRadius(float value);  // > 0
  void SetHeight(float value);  // end to end; shorter than the diameter makes a ball
  void SetCenter(const Vector3& value);

  float slopeLimit = 45.0f;      // degrees; steeper ground counts as a wall
  float stepOffset = 0.3f;       // highest ledge climbed without jumping, and the ground snap
  float skinWidth = 0.08f;       // gap kept from solid surfaces
  float minMoveDistance = 0.0f;  // shorter motions are ignored

  void Describe(Inspector& in) const override;

 protected:
  LocalShape localShape() const override;

 private:
  friend class PhysicsWorld;
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool isGrounded_ = false;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_{0.0f};
};

}  // namespace rr
