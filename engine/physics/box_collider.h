#pragma once
// An oriented box: centre and size in the object's local space.
#include "engine/physics/collider.h"

namespace rr {

class BoxCollider : public Collider {
 public:
  ColliderShape shape() const override { return ColliderShape::Box; }

  Vector3 center() const { return center_; }
  Vector3 size() const { return size_; }
  void SetCenter(const Vector3& value);
  void SetSize(const Vector3& value);  // each axis > 0, else the box is left out of physics

  void Describe(Inspector& in) const override;

 protected:
  LocalShape localShape() const override;

 private:
  Vector3 center_{0.0f};
  Vector3 size_{1.0f};
};

}  // namespace rr
