#pragma once
// A capsule along one local axis: height is end to end (at least twice the radius; a shorter one
// is a ball), radius scaled by the larger of the two other scale axes.
#include "engine/physics/collider.h"

namespace rr {

class CapsuleCollider : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Capsule; }

  Vector3 center() const { return center_; }
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void SetCenter(const Vector3& value);
  void SetRadius(float value);  // > 0, else the capsule is left out of physics
  void SetHeight(float value);
  void SetDirection(int axis);  // values outside 0..2 are ignored with a warning

  void Describe(Inspector& in) const override;

 protected:
  LocalShape localShape() const override;

 private:
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace rr
