/*
 * Builds the gun model under the character's body and describes the shot it fires. The colours and
 * radius of a shot are read once into a ShotLook, which Shot copies into a prefab whose function
 * assembles the slug, its trail and its flight effect. The effect in turn holds a second prefab
 * for the impact burst. The finished gun is returned inactive.
 */
#include "scenes/raid/player_gun.h"

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/prefab.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "game/raid/combat/gun_controller.h"
#include "game/raid/combat/projectile_effect.h"
#include "scenes/common/props.h"

namespace rr {

namespace {

using layout::Json;

// Passed by value into the prefab functions, so it should stay cheap to copy and hold no
// references.
struct ShotLook {
  float radius;
  Color color;
  Color trailColor;
  Color burstColor;
};

// Each field has its own fallback, so the tuning may name only the ones it changes.
ShotLook ShotLookOf(const Json& tuning) {
  return {layout::Number(tuning, "shotRadius", 0.07f), layout::Colour(tuning, "shotColor", Color::FromHex(0xFFE27A)),
          layout::Colour(tuning, "trailColor", Color::FromHex(0xFFB347)),
          layout::Colour(tuning, "burstColor", Color::FromHex(0xFF7A2E))};
}

// Sparks left behind in the world as the slug flies, fading within a quarter second.
void BuildTrail(GameObject& trail, const ShotLook& look) {
  auto* ps = trail.AddComponent<ParticleSystem>();
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->rateOverTime = 90;
  ps->startLifetime = 0.25f;
  ps->startSpeed = 0.2f;
  ps->startSize = look.radius * 1.6f;
  ps->shapeRadius = look.radius * 0.5f;
  ps->startColor = look.trailColor;
  ps->endColor = look.trailColor.WithAlpha(0);
  // A ceiling with room to spare: 90 sparks a second living 0.25 s means about 23 alive at once.
  ps->maxParticles = 64;
}

void BuildBurst(GameObject& burst, const ShotLook& look) {
  auto* ps = burst.AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 0.5f;
  // No steady stream: all 24 particles come from the single burst, and each fades within 0.45 s,
  // before the 0.5 s duration ends.
  ps->rateOverTime = 0;
  ps->burstCount = 24;
  ps->shape = ParticleShape::Sphere;
  ps->shapeRadius = 0.05f;
  ps->startSpeed = 3;
  ps->startLifetime = 0.45f;
  ps->startSize = 0.12f;
  ps->gravityModifier = 0.5f;
  ps->simulationSpace = ParticleSimulationSpace::World;
  ps->startColor = look.burstColor;
  ps->endColor = look.burstColor.WithAlpha(0);
}

Prefab Shot(const ShotLook& look) {
  // The look is captured by copy because the function outlives this call; a reference would dangle
  // once Shot returns.
  return Prefab{"BulletProjectile", [look](GameObject& root) {
                  auto* body = root.AddComponent<Rigidbody>();
                  body->SetUseGravity(false);
                  body->SetMass(0.05f);
                  root.AddComponent<SphereCollider>()->SetRadius(look.radius);
                  // The sphere's scale is a diameter, hence twice the radius: 0.07 gives a slug
                  // 0.14 m wide that matches the collider.
                  props::Look("Slug", root.transform(), PrimitiveType::Sphere, Vec3::zero, Vector3(look.radius * 2),
                              look.color, look.color);
                  GameObject* trail = GameObject::Create("Trail", root.transform());
                  BuildTrail(*trail, look);
                  auto* effect = root.AddComponent<ProjectileEffect>();
                  effect->trail = trail;
                  effect->radius = look.radius;
                  // The "Player" layer is left out of the mask, and the player's own body is on
                  // that layer.
                  effect->hitLayers = LayerMask::GetMask({"Default", "Ground", "Enemy"});
                  // Copies the look again for the same reason: this inner function can run long
                  // after the slug has been built.
                  effect->impactEffect = Prefab{"ShotImpact", [look](GameObject& g) { BuildBurst(g, look); }};
                }};
}

}  // namespace

GunController* BuildPlayerGun(Transform& body, const Json& tuning) {
  GameObject* g = GameObject::Create("Gun", &body);
  g->transform()->SetLocalPosition(layout::Vec3(tuning, "hand", {0.28f, 1.25f, 0.3f}));
  const Color metal = layout::Colour(tuning, "color", Color::FromHex(0x2B2D33));
  props::Look("Barrel", g->transform(), PrimitiveType::Box, {0, 0, 0.12f}, {0.07f, 0.08f, 0.32f}, metal);
  props::Look("Grip", g->transform(), PrimitiveType::Box, {0, -0.08f, 0}, {0.06f, 0.14f, 0.08f}, metal);
  GameObject* muzzle = GameObject::Create("firePoint", g->transform());
  // The barrel is centred at 0.12 and 0.32 long, so it ends at 0.28; the muzzle sits 4 cm beyond
  // it, and shots start clear of the model.
  muzzle->transform()->SetLocalPosition({0, 0, 0.32f});

  auto* gun = g->AddComponent<GunController>();
  gun->firePoint = muzzle->transform();
  gun->fireDelay = layout::Number(tuning, "fireDelay", gun->fireDelay);
  gun->speed = layout::Number(tuning, "speed", 40);
  gun->BulletProjectile = Shot(ShotLookOf(tuning));
  // Hidden last, once the model, the muzzle and the shot are all in place.
  g->SetActive(false);
  return gun;
}

}  // namespace rr
