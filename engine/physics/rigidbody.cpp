/*
 * Forwards a component's settings, velocities, forces and move targets to the Bullet body that the
 * world's PhysicsWorld keeps for it, found through the slot in body_. Setters reject bad input,
 * store the value on the component, then either mark the slot's record dirty for a later rebuild
 * or write straight to the Bullet object. Calls that act on the live body run Sync first so that
 * it reflects earlier changes; plain reads skip that cost. With no body, the component's kept
 * velocity or the transform is used instead.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"

namespace rr {

using namespace physics_detail;

namespace {

// The body's Bullet object, made first if the world has not caught up with it yet.
btRigidBody* BodyOf(Rigidbody& rb, std::int32_t slot) {
  if (slot < 0 || !rb.gameObject()) return nullptr;
  auto* physics = rb.gameObject()->world().FindSystem<PhysicsWorld>();
  if (!physics) return nullptr;
  PhysicsWorld::Impl& m = physics->impl();
  // Sync must come before the lookup, since it can create or replace the Bullet object returned
  // below.
  m.Sync();
  return m.bodies[static_cast<std::size_t>(slot)].object.get();
}

// Finds the record without syncing, so its object may still be null or out of date. The pointer
// goes into a vector and does not survive the vector growing; use it at once.
Body* SlotOf(const Rigidbody& rb, std::int32_t slot) {
  if (slot < 0 || !rb.gameObject()) return nullptr;
  auto* physics = rb.gameObject()->world().FindSystem<PhysicsWorld>();
  return physics ? &physics->impl().bodies[static_cast<std::size_t>(slot)] : nullptr;
}

bool Finite(const Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

Rigidbody::~Rigidbody() {
  if (body_ >= 0 && gameObject())
    if (auto* physics = gameObject()->world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Rigidbody::OnEnable() { gameObject()->world().System<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  // FindSystem, unlike System in OnEnable, does not create a physics world just to leave it.
  if (auto* physics = gameObject()->world().FindSystem<PhysicsWorld>()) physics->Unregister(*this);
}

void Rigidbody::Changed() {
  if (Body* b = SlotOf(*this, body_)) b->dirty = true;
}

void Rigidbody::SetMass(float value) {
  // NaN would pass the `<= 0` test alone, hence isfinite. Zero must stay out because AddForce
  // divides by the mass and Bullet treats a massless body as immovable.
  if (!std::isfinite(value) || value <= 0) {
    Debug::LogWarning("Rigidbody: mass must be a positive number; ignored.", this);
    return;
  }
  mass_ = value;
  Changed();
}

void Rigidbody::SetUseGravity(bool value) { useGravity_ = value; }

void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  Changed();
}

void Rigidbody::SetFreezeRotation(bool value) {
  if (freezeRotation_ == value) return;
  freezeRotation_ = value;
  Changed();
}

Vector3 Rigidbody::velocity() const {
  if (Body* b = SlotOf(*this, body_); b && b->object) return FromBt(b->object->getLinearVelocity());
  return isKinematic_ ? Vec3::zero : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
  if (!IsFinite(value)) {
    Debug::LogWarning("Rigidbody: ignored a velocity that is not a finite number.", this);
    return;
  }
  // Stored even when kinematic, though such a body is not given it.
  velocity_ = value;
  if (isKinematic_) return;
  if (btRigidBody* o = BodyOf(*this, body_)) o->setLinearVelocity(ToBt(value));
}

Vector3 Rigidbody::angularVelocity() const {
  if (Body* b = SlotOf(*this, body_); b && b->object) return FromBt(b->object->getAngularVelocity());
  return isKinematic_ ? Vec3::zero : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
  if (!IsFinite(value)) {
    Debug::LogWarning("Rigidbody: ignored an angular velocity that is not a finite number.", this);
    return;
  }
  angularVelocity_ = value;
  // With rotation frozen the value is kept but never reaches Bullet from here.
  if (isKinematic_ || freezeRotation_) return;
  if (btRigidBody* o = BodyOf(*this, body_)) o->setAngularVelocity(ToBt(value));
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::MovePosition(const Vector3& target) {
  if (!IsFinite(target)) {
    Debug::LogWarning("Rigidbody.MovePosition: ignored a position that is not a finite number.", this);
    return;
  }
  // Called to sync and to learn whether a body exists. The target then waits in the record, so
  // position() still reads the old place and a second call replaces the first target.
  if (BodyOf(*this, body_)) {
    Body* b = SlotOf(*this, body_);
    b->movePosition = target;
    b->hasMovePosition = true;
  } else {
    transform()->SetPosition(target);
  }
}

void Rigidbody::MoveRotation(const Quaternion& target) {
  if (!Finite(target)) {
    Debug::LogWarning("Rigidbody.MoveRotation: ignored a rotation that is not a finite number.", this);
    return;
  }
  if (BodyOf(*this, body_)) {
    Body* b = SlotOf(*this, body_);
    // Bullet expects unit quaternions for rotations.
    b->moveRotation = Normalized(target);
    b->hasMoveRotation = true;
  } else {
    transform()->SetRotation(target);
  }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!IsFinite(force)) {
    Debug::LogWarning("Rigidbody.AddForce: ignored a force that is not a finite number.", this);
    return;
  }
  if (isKinematic_) return;
  btRigidBody* o = BodyOf(*this, body_);
  // Force and Acceleration need a step to act over, so they are dropped here. An impulse of 4 on
  // mass 2 adds 2 to the kept velocity.
  if (!o) {
    // Not simulated yet: only the instant kinds can take effect, on the kept velocity.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      o->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides force by mass, so multiplying first cancels it: 3 on mass 2 is applied as 6
      // and accelerates by 3.
      o->applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      o->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      o->setLinearVelocity(o->getLinearVelocity() + ToBt(force));
      break;
  }
}

void Rigidbody::Describe(Inspector& in) const {
  in.Field("mass", mass_);
  in.Field("useGravity", useGravity_);
  in.Field("isKinematic", isKinematic_);
  in.Field("freezeRotation", freezeRotation_);
  // Read through the getters to show the live body's values, not the kept ones.
  in.Field("velocity", velocity());
  in.Field("angularVelocity", angularVelocity());
}

}  // namespace rr
