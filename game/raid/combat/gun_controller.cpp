/*
 * A trigger pull and its shot are split over frames. TryShoot starts the animation, raises
 * fireRequested and sets delayedShootTime; Update waits for that time, then lowers the flag and
 * calls Shoot. The one time value is both when the pending shot is due and the earliest moment
 * another pull counts.
 */
#include "game/raid/combat/gun_controller.h"

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/foundation/character_animation.h"
#include "game/raid/camera/camera_orbit_controller.h"
#include "game/raid/combat/projectile_effect.h"

namespace rr {

namespace {
// Game time is a float sum of frame times; a shot due at a time lands on the frame that reaches it.
constexpr float kSlack = 1e-5f;
}  // namespace

void GunController::TryShoot() {
  const float now = Time::time();
  // With fireDelay 0.2, a pull at 10.0 sets the time to 10.2, so a pull at 10.1 is ignored.
  if (now + kSlack < delayedShootTime) return;
  fireRequested = true;
  if (Animator* a = animator.get()) a->Play(CharacterAnimation::FireState, CharacterAnimation::UpperBodyLayer, 0);
  delayedShootTime = now + fireDelay;
}

void GunController::Update() {
  if (!fireRequested || Time::time() + kSlack < delayedShootTime) return;
  // Lowered before the shot, so one that Shoot drops is not tried again next frame.
  fireRequested = false;
  Shoot();
}

void GunController::Shoot() {
  Transform* muzzle = firePoint.get();
  CameraOrbitController* orbit = CameraOrbitController::Instance();
  Transform* aim = orbit ? orbit->AimTarget.get() : nullptr;
  if (!muzzle || !aim) {
    Debug::LogWarning("[GunController] No fire point or aim target; the shot is dropped.", this);
    return;
  }
  if (!BulletProjectile) {
    Debug::LogWarning("[GunController] No projectile template; the shot is dropped.", this);
    return;
  }
  // Muzzle and aim are read now, not at the pull, so the shot follows where the character aims
  // when it leaves.
  const Vector3 from = muzzle->position();
  const Vector3 direction = Normalized(aim->position() - from);
  GameObject* shot = Instantiate(BulletProjectile, from, LookRotation(direction));
  if (!shot) return;
  // Done before the projectile gets its speed, so it does not strike the character it starts from;
  // the root covers the whole hierarchy.
  if (auto* effect = shot->GetComponent<ProjectileEffect>()) effect->IgnoreShooter(*transform()->root());
  if (auto* body = shot->GetComponent<Rigidbody>()) body->SetVelocity(direction * speed);
}

void GunController::Describe(Inspector& in) const {
  in.Field("firePoint", firePoint);
  in.Field("animator", animator);
  in.Field("BulletProjectile", BulletProjectile.name);
  in.Field("fireDelay", fireDelay);
  in.Field("speed", speed);
  in.Field("delayedShootTime", delayedShootTime);
  in.Field("fireRequested", fireRequested);
}

}  // namespace rr
