#pragma once
// A sphere: centre in local space, radius scaled by the largest axis of the object's scale.
#include "engine/physics/collider.h"

namespace rr {

class SphereCollider : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Sphere; }

  Vector3 center() const { return center_; }
  float radius() const { return radius_; }
  void SetCenter(const Vector3& value);
  void SetRadius(float value);  // > 0, else the sphere is left out of physics

  void Describe(Inspector& in) const override;

 protected:
  LocalShape localShape() const override;

 private:
  Vector3 center_{0.0f};
  float radius_ = 0.5f;
};

}  // namespace rr
