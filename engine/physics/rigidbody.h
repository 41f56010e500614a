#pragma once
// A body moved by the physics step: dynamic (gravity, velocity, forces, contacts) or kinematic
// (moved only by MovePosition/MoveRotation or its transform, pushing dynamic bodies aside).
//
// The body's shape is made of the enabled solid colliders on its own object; colliders on
// child objects follow it for queries and triggers but do not take part in its contacts.
// A dynamic body that touches a solid collider sends OnCollisionEnter to both objects.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collision.h"

namespace rr {

class PhysicsWorld;

enum class ForceMode : std::uint8_t {
  Force,           // mass × distance / s², applied over the next step
  Acceleration,    // distance / s², ignores mass
  Impulse,         // mass × distance / s, at once
  VelocityChange,  // distance / s, at once, ignores mass
};

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float value);  // > 0; others are ignored with a warning
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  // Stops the body from turning through contacts (characters pushed around by physics).
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool value);

  // World units per second; for a kinematic body, the speed its last move implied.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& value);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& value);

  Vector3 position() const;
  Quaternion rotation() const;
  // Moves the body there in the next fixed step (a kinematic body sweeps dynamic ones aside on
  // the way; a dynamic body is placed there). Non-finite values are ignored.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

  void Describe(Inspector& in) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void Changed();
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool freezeRotation_ = false;
  Vector3 velocity_{0.0f};         // kept while the body is not in the physics world
  Vector3 angularVelocity_{0.0f};
  std::int32_t body_ = -1;         // slot in the physics world while registered
};

}  // namespace rr
