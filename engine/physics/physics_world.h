#pragma once
// The physics of one World, on Bullet: made on first use through World::System<PhysicsWorld>().
// Each fixed step (after FixedUpdate) it moves the bodies, then delivers trigger enter/stay/exit
// and collision callbacks. The Physics front doors and the components forward here; game code
// has no reason to call it directly.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_debug_view.h"

namespace rr {

class CharacterController;
class Collider;
class Rigidbody;
class World;
enum class CollisionFlags : std::uint8_t;

class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void OnFixedStep(float fixedDeltaTime) override;

  void OverlapSphere(const Vector3& position, float radius, std::uint32_t layerMask, QueryTriggerInteraction triggers,
                     std::vector<Collider*>& results);
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                  std::uint32_t layerMask, QueryTriggerInteraction triggers, RaycastHit* hit);
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  void DebugShapes(std::vector<ColliderDebugShape>& out);
  std::size_t colliderCount() const;

  // Plumbing for the components.
  void Register(Collider& collider);
  // Ends the collider's trigger pairs with exits, unless it is already being torn down.
  void Unregister(Collider& collider, bool sendExits = true);
  void ShapeChanged(Collider& collider);
  void Forget(const Collider& collider);  // drops its ignore entries; it is being destroyed
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  CollisionFlags MoveCharacter(CharacterController& controller, const Vector3& motion);

  struct Impl;
  Impl& impl() { return *impl_; }  // for the physics components

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
