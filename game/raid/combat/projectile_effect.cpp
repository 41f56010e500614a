/*
 * Two detectors watch the flight, the sweep in FixedUpdate and the collision callback, and both
 * end in Impact. hasCollided lets the first of them win and silences the other. The spawner should
 * call IgnoreShooter straight after creating the shot, since both detectors rely on the root it
 * stores.
 */
#include "game/raid/combat/projectile_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "game/raid/guards/base_guard_controller.h"

namespace rr {

void ProjectileEffect::IgnoreShooter(Transform& root) {
  // Stored even when the slug has no collider of its own: IsShooters needs it for the sweep, while
  // the ignored pairs below concern physical contacts.
  shooter = &root;
  auto* own = GetComponent<Collider>();
  if (!own) return;
  for (Collider* c : root.gameObject()->GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(own, c);
}

// Limits the flight from the start; an impact simply destroys the object sooner.
void ProjectileEffect::Start() { Destroy(gameObject(), maxLifetime); }

bool ProjectileEffect::IsShooters(const Collider& c) const {
  const Transform* root = shooter.get();
  return root && c.transform()->root() == root;
}

// The physics step moves the slug by velocity × step; look along that stretch first.
void ProjectileEffect::FixedUpdate() {
  if (hasCollided) return;
  auto* body = GetComponent<Rigidbody>();
  if (!body) return;
  // At speed 100 and a step of 0.02 seconds this is 2 units, far more than the thickness of a thin
  // body.
  const Vector3 motion = body->velocity() * Time::fixedDeltaTime();
  const float length = Magnitude(motion);
  // A slug at rest has nothing to sweep, and its length would make the division below meaningless.
  if (length <= 1e-5f) return;
  RaycastHit hit;
  if (!Physics::SphereCast(transform()->position(), radius, motion / length, hit, length, hitLayers,
                           QueryTriggerInteraction::Ignore))
    return;
  if (hit.collider && !IsShooters(*hit.collider)) Impact(*hit.collider, hit.point);
}

void ProjectileEffect::OnCollisionEnter(Collision& collision) {
  // GetContact(0) needs at least one contact.
  if (hasCollided || !collision.collider || collision.contacts.empty()) return;
  if (IsShooters(*collision.collider)) return;
  Impact(*collision.collider, collision.GetContact(0).point);
}

void ProjectileEffect::Impact(Collider& other, const Vector3& point) {
  // Raised before any effect, so a second contact in the same step cannot deal another hit.
  hasCollided = true;
  const Vector3 from = transform()->position();
  if (auto* guard = other.gameObject()->GetComponent<BaseGuardController>())
    guard->TakeHit(AttackType::Bat, point, Normalized(point - from));

  if (impactEffect)
    if (GameObject* burst = Instantiate(impactEffect, point, transform()->rotation())) Destroy(burst, impactLifetime);

  if (GameObject* flight = trail.get()) {
    // Detached before the slug is destroyed, because destroying an object takes its children
    // along.
    flight->transform()->SetParent(nullptr, true);
    for (ParticleSystem* ps : flight->GetComponentsInChildren<ParticleSystem>()) ps->Stop();
    Destroy(flight, trailLifetime);
  }
  Destroy(gameObject());
}

void ProjectileEffect::Describe(Inspector& in) const {
  in.Field("trail", trail);
  in.Field("impactEffect", impactEffect.name);
  in.Field("radius", radius);
  in.Field("hitLayers", hitLayers);
  in.Field("trailLifetime", trailLifetime);
  in.Field("impactLifetime", impactLifetime);
  in.Field("maxLifetime", maxLifetime);
  in.Field("shooter", shooter);
  in.Field("hasCollided", hasCollided);
}

}  // namespace rr
