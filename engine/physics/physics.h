#pragma once
// Queries and settings for the current world's physics.
//
// Queries see colliders that are enabled, on active objects and of valid size, with their
// transforms as they are at the moment of the call. A layer mask selects objects by layer;
// triggers count when QueryTriggerInteraction says so (UseGlobal: queriesHitTriggers).
// Bad input (non-finite values, a radius that is not positive, a zero direction) finds nothing.
#include <cstdint>
#include <vector>

#include "engine/core/layer_mask.h"
#include "engine/math/bounds.h"

namespace rr {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction : std::uint8_t { UseGlobal, Ignore, Collide };

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};  // unit surface normal at point, facing the query
  float distance = 0.0f; // from the origin along the direction
  Collider* collider = nullptr;

  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  // Read at every fixed step.
  static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
  static inline bool queriesHitTriggers = true;

  static constexpr std::uint32_t AllLayers = LayerMask::All;
  static constexpr std::uint32_t IgnoreRaycastLayer = 1u << 2;
  static constexpr std::uint32_t DefaultRaycastLayers = AllLayers & ~IgnoreRaycastLayer;

  // Colliders touching or inside the sphere, in the order the colliders were created.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                              std::uint32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into results (cleared first), reusing its storage; returns the count.
  static int OverlapSphere(const Vector3& position, float radius, std::vector<Collider*>& results,
                           std::uint32_t layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Nearest surface the ray meets within maxDistance. Colliders that contain the origin are
  // not hit from the inside.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                      std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      std::uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // A sphere swept from origin along direction: the first collider it touches within
  // maxDistance. hit.point is the contact point, hit.distance how far the sphere's centre
  // travelled. Colliders the sphere already overlaps at the origin are not reported.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // While ignored, the two colliders do not block each other's character sweeps, do not make
  // contacts and do not pair as trigger and visitor. Kept until one of them is destroyed.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);
  // The layer-pair matrix: every layer collides with every layer by default. Applies to
  // contacts, character sweeps and trigger pairs, not to queries (those use a mask).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace rr
