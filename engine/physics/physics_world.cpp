#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace rr {

struct PhysicsWorld::Impl {
  std::vector<Collider*> colliders;
};

PhysicsWorld::PhysicsWorld(World&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::OnFixedStep(float) {}
void PhysicsWorld::Register(Collider& c) { impl_->colliders.push_back(&c); c.proxy_ = 0; }
void PhysicsWorld::Unregister(Collider& c) { std::erase(impl_->colliders, &c); c.proxy_ = -1; }
void PhysicsWorld::ShapeChanged(Collider&) {}
void PhysicsWorld::Register(Rigidbody&) {}
void PhysicsWorld::Unregister(Rigidbody&) {}
void PhysicsWorld::BodyChanged(Rigidbody&) {}
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
CollisionFlags PhysicsWorld::MoveCharacter(CharacterController&, const Vector3&) { return CollisionFlags::None; }

}  // namespace rr
