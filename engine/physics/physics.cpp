/*
 * Forwards the static physics calls to the PhysicsWorld of whichever world is current, and
 * resolves the accessors of hit and collision results. The world is looked up on each call and not
 * kept, so a call made after the current world changes goes to the new one. The Raycast overloads
 * differ only in how they take the ray and whether they fill a hit; the search itself runs in
 * PhysicsWorld.
 */
#include "engine/physics/physics.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace rr {
namespace {
PhysicsWorld& Current() { return World::Current().System<PhysicsWorld>(); }
}  // namespace

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
// Looked up when asked, not at the time of the hit, so a collider reparented since then gives its
// present body. The collider must still exist, because the hit holds a bare pointer.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> results;
  Current().OverlapSphere(position, radius, layerMask, triggers, results);
  return results;
}

int Physics::OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  Current().OverlapSphere(position, radius, layerMask, triggers, results);
  // This is the size of the whole list, so it counts this query's finds only because results is
  // cleared first.
  return static_cast<int>(results.size());
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Current().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  // No hit record is passed on, so the caller learns only whether something was met.
  return Current().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return Current().Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers, &hit);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Current().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  // The world's function takes references, so a null must be stopped before the dereference below.
  if (!a || !b) {
    Debug::LogWarning("Physics.IgnoreCollision: both colliders are needed; ignored.");
    return;
  }
  Current().IgnoreCollision(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
  // A null on either side answers false before Current() is reached.
  return a && b && Current().GetIgnoreCollision(*a, *b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  Current().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) { return Current().GetIgnoreLayerCollision(layerA, layerB); }

}  // namespace rr
