/*
 * Checks the player's gun from the attack button to the impact. A pull turns the player to the
 * camera's heading and leaves a request pending; 0.2 s later a projectile appears and flies
 * towards the orbit camera's aim point. The tests build the fighter, arm it, then call Begin,
 * which bakes the ground and runs the first frame. Shots and effects are followed by counting
 * world objects by name.
 */
#include "game/raid/combat/gun_controller.h"

#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "game/raid/camera/camera_orbit_controller.h"
#include "game/raid/combat/projectile_effect.h"
#include "tests/game/raid/fight_fixture.h"

namespace rr::testing {
namespace {

class GunTest : public FightFixture {
 protected:
  void SetUp() override {
    FightFixture::SetUp();
    World::BuildScope scope(world);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = Camera::kMainCameraTag;
    cam->AddComponent<Camera>();
    // The 90 degree yaw differs from the player's starting heading of 0, so a turn towards the
    // camera's heading shows up in the player's angles.
    cam->transform()->SetPositionAndRotation({0, 2, -4}, Euler(0, 90, 0));  // looking along +x
    orbit = GameObject::Create("OrbitCamera")->AddComponent<CameraOrbitController>();
    orbit->SetEnabled(false);
    aim = GameObject::Create("AimTarget")->transform();
    aim->SetPosition({20, 1.2f, 0});
    orbit->AimTarget = aim;
  }

  // The player with a gun at the muzzle 0.5 m ahead of its chest, firing the shot below.
  GunController* Arm(PlayerCharacterController& player) {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("Gun", player.transform());
    auto* gun = g->AddComponent<GunController>();
    Transform* muzzle = GameObject::Create("FirePoint", g->transform())->transform();
    muzzle->SetLocalPosition({0, 1.2f, 0.5f});
    gun->firePoint = muzzle;
    gun->animator = player.animator;
    gun->speed = 40;
    // The builder runs for a new instance, so the names given here are what Count looks for. The
    // trail is a separate child object because it has to outlast the shot that carries it.
    gun->BulletProjectile = Prefab{"Shot", [](GameObject& root) {
                                     auto* body = root.AddComponent<Rigidbody>();
                                     // Without gravity the shot keeps the muzzle's height of 1.2,
                                     // which is also the aim point's height.
                                     body->SetUseGravity(false);
                                     root.AddComponent<SphereCollider>()->SetRadius(0.05f);
                                     GameObject* trail = GameObject::Create("Trail", root.transform());
                                     trail->AddComponent<ParticleSystem>();
                                     auto* effect = root.AddComponent<ProjectileEffect>();
                                     effect->trail = trail;
                                     effect->impactEffect = Prefab{"Impact", [](GameObject& i) { i.AddComponent<ParticleSystem>(); }};
                                   }};
    // With this set, the attack button goes to the gun instead of the bat.
    player.gunController = gun;
    return gun;
  }

  static int Count(const char* name) {
    int n = 0;
    for (const auto& g : World::Current().objects())
      if (g->name == name) ++n;
    return n;
  }

  CameraOrbitController* orbit = nullptr;
  Transform* aim = nullptr;
};

TEST_F(GunTest, TwoPullsWithinTheDelayFireOneShotWhenTheDelayIsOver) {
  PlayerCharacterController* player = MakeFighter({0, 0, 0});
  GunController* gun = Arm(*player);
  Begin();

  player->OnAttackButton();
  EXPECT_TRUE(gun->FireRequested());
  EXPECT_EQ(player->currentState, State::Idle);  // no melee swing
  EXPECT_EQ(player->animator->GetCurrentAnimatorStateInfo(1).name, "Fire");
  EXPECT_NEAR(player->transform()->eulerAngles().y, 90, 0.5f);  // turned to the camera's way
  const float pulled = Time::time();

  Seconds(0.1f);
  player->OnAttackButton();  // too soon: ignored, and the shot is not pushed back
  // Stays at -1 if no shot shows up within 30 frames (0.5 s), which fails the check below.
  float shotAt = -1;
  for (int i = 0; i < 30 && shotAt < 0; ++i) {
    Frames(1);
    if (Count("Shot") == 1) shotAt = Time::time() - pulled;
  }
  // 0.2 s is 12 frames of 1/60 s. Had the second pull restarted the delay, the shot would have
  // come at about 0.3 s.
  EXPECT_NEAR(shotAt, 0.2f, 1e-3f);
  Seconds(0.2f);
  // A queued second shot would have appeared by now and made two; zero is accepted because the
  // first may already be gone.
  EXPECT_LE(Count("Shot"), 1);
  EXPECT_FALSE(gun->FireRequested());
}

TEST_F(GunTest, TheGunFiresWhileKnockedBackOrStandingUpWhereTheBatWouldNot) {
  PlayerCharacterController* player = MakeFighter({0, 0, 0}, 1.2f);
  GunController* gun = Arm(*player);
  Begin();
  player->ApplyKnockback(Vec3::back, 10, 0.3f);
  player->OnAttackButton();
  EXPECT_TRUE(gun->FireRequested());
  // Outlasts both the 0.3 s knock-back and the 0.2 s firing delay, so the request seen next comes
  // from the second pull.
  Seconds(0.5f);
  ASSERT_EQ(player->currentState, State::StandUp);
  player->OnAttackButton();
  EXPECT_TRUE(gun->FireRequested());
  EXPECT_FALSE(player->isAttacking);
}

TEST_F(GunTest, AShotThatMeetsAGuardKnocksItBackAndLeavesItsEffectsBehindForAWhile) {
  PlayerCharacterController* player = MakeFighter({0, 0, 0});
  Arm(*player);
  BaseGuardController* guard = MakeBaseGuard("Guard", {8, 0, 0});
  Begin();
  guard->agent->speed = 0;
  // From the muzzle at x 0.5, the line to this point passes x 8 at z of about 0.19, inside the
  // guard's radius of 0.35.
  aim->SetPosition({20, 1.2f, 0.5f});

  player->OnAttackButton();
  // Until returns at least its limit of 1 when the guard is never hit, so the bound of 0.5 s also
  // catches a miss.
  const float hitAfter = Until([&] { return guard->currentState == State::Knockback; }, 1);
  EXPECT_LT(hitAfter, 0.2f + 8 / 40.0f + 0.1f);  // the delay, then about 8 m at 40 m/s
  EXPECT_GT(test::Fields(*guard).vec3("knockbackDir").x, 0.9f);  // pushed along the shot
  Frames(1);
  EXPECT_EQ(Count("Shot"), 0);
  EXPECT_EQ(Count("Impact"), 1);
  EXPECT_EQ(Count("Trail"), 1);

  // The trail goes within about 3 s, while the impact lasts longer but is gone after roughly 5 s.
  Seconds(3.1f);
  EXPECT_EQ(Count("Trail"), 0);
  EXPECT_EQ(Count("Impact"), 1);
  Seconds(2);
  EXPECT_EQ(Count("Impact"), 0);
}

TEST_F(GunTest, WithoutAnAimPointOrAShotTheTriggerDoesNothingButSaySo) {
  PlayerCharacterController* player = MakeFighter({0, 0, 0});
  GunController* gun = Arm(*player);
  Begin();
  orbit->AimTarget.reset();
  player->OnAttackButton();
  Seconds(0.3f);
  EXPECT_EQ(Count("Shot"), 0);
  EXPECT_TRUE(log.Contains("[GunController]"));

  // The aim point is restored so that the empty prefab is the one thing stopping the shot.
  orbit->AimTarget = aim;
  gun->BulletProjectile = Prefab{};
  player->OnAttackButton();
  Seconds(0.3f);
  EXPECT_EQ(Count("Shot"), 0);
}

}  // namespace
}  // namespace rr::testing
