#pragma once
// What OnCollisionEnter receives: the other side of a contact, seen from the receiver.
#include <vector>

#include "engine/math/vector.h"

namespace rr {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0.0f};       // world space, midway between the two surfaces
  Vector3 normal{0.0f};      // unit, pointing from the other collider toward this one
  float separation = 0.0f;   // negative while the shapes interpenetrate
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other side's body, null for a static collider
  Vector3 relativeVelocity{0.0f};  // other's velocity minus the receiver's
  std::vector<ContactPoint> contacts;

  GameObject* gameObject() const;
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace rr
