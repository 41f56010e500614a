// CharacterController::Move against small built scenes.
#include "tests/engine/physics/physics_fixture.h"

namespace rr::test {
namespace {

class CharacterTest : public PhysicsTest {
 protected:
  // Feet height of a controller (its capsule's lowest point).
  static float Feet(const CharacterController* cc) { return cc->transform()->position().y - 1.0f; }
  // One frame of walking with a little gravity, the way game code calls Move.
  CollisionFlags Walk(CharacterController* cc, const Vector3& velocity, float dt = kStep) {
    return cc->Move((velocity + Vector3(0, -2, 0)) * dt);
  }
};

TEST_F(CharacterTest, WalkingIntoAWallSlidesAlongItAndNeverPassesThrough) {
  Floor();
  Box("Wall", {0, 1, 3}, {20, 2, 0.2f});  // its near face at z = 2.9
  auto* cc = Character({0, 0, 0});
  bool sides = false;
  for (int i = 0; i < 150; ++i) sides |= Any(Walk(cc, Vector3(3, 0, 3)) & CollisionFlags::Sides);
  const Vector3 p = cc->transform()->position();
  EXPECT_TRUE(sides);
  EXPECT_LE(p.z, 2.9f - 0.5f + 1e-3f);  // stopped by the wall's face
  EXPECT_GT(p.z, 2.2f);
  EXPECT_GT(p.x, 8.0f);  // and kept going along it: 9 m of sideways input
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(Feet(cc), 0.0f, 0.05f);
}

TEST_F(CharacterTest, OneHugeMoveDoesNotTunnelThroughAThinWall) {
  Floor();
  Box("Wall", {0, 1, 3}, {20, 2, 0.05f});
  auto* cc = Character({0, 0, 0});
  cc->Move({0, 0, 50});
  EXPECT_LT(cc->transform()->position().z, 3.0f);
  // Head-on into the wall's face leaves no sideways drift.
  EXPECT_NEAR(cc->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(CharacterTest, StepsDownOntoLowerGroundAndLandsWhenFalling) {
  Box("Upper", {0, -0.5f, 0}, {4, 1, 4});       // top at 0, ends at x = 2
  Box("Lower", {6, -0.7f, 0}, {8, 1, 4});       // top at -0.2
  auto* cc = Character({0, 0.5f, 0});
  // Dropped from half a metre it lands and reports ground.
  CollisionFlags landed = cc->Move({0, -1, 0});
  EXPECT_TRUE(Any(landed & CollisionFlags::Below));
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(Feet(cc), 0.0f, 0.05f);
  // Walking off the 0.2 m ledge keeps it on the ground the whole way (never airborne).
  for (int i = 0; i < 60; ++i) {
    Walk(cc, {4, 0, 0});
    ASSERT_TRUE(cc->isGrounded()) << "frame " << i << " at x " << cc->transform()->position().x;
  }
  EXPECT_GT(cc->transform()->position().x, 4.0f);
  EXPECT_NEAR(Feet(cc), -0.2f, 0.05f);
}

TEST_F(CharacterTest, ClimbsStepsUpToStepOffsetAndStopsAtHigherOnes) {
  struct Case {
    float stepHeight;
    bool climbs;
  } cases[] = {{0.2f, true}, {0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepHeight);
    World local;
    local.MakeCurrent();
    Floor();
    Box("Step", {0, c.stepHeight / 2, 6}, {4, c.stepHeight, 8});  // from z = 2 to 10
    auto* cc = Character({0, 0, 0});
    cc->Move({0, -0.1f, 0});
    for (int i = 0; i < 80; ++i) Walk(cc, {0, 0, 3});
    if (c.climbs) {
      EXPECT_GT(cc->transform()->position().z, 2.5f);
      EXPECT_NEAR(Feet(cc), c.stepHeight, 0.05f);
    } else {
      EXPECT_LT(cc->transform()->position().z, 1.6f);
      EXPECT_NEAR(Feet(cc), 0.0f, 0.05f);
    }
    world.MakeCurrent();
  }
}

TEST_F(CharacterTest, ReportsCeilingsAndStopsRisingUnderThem) {
  Floor();
  Box("Ceiling", {0, 3, 0}, {4, 0.2f, 4});  // underside at 2.9
  auto* cc = Character({0, 0, 0});
  CollisionFlags f = cc->Move({0, 2, 0});
  EXPECT_TRUE(Any(f & CollisionFlags::Above));
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LE(cc->transform()->position().y + 1.0f, 2.9f);
}

TEST_F(CharacterTest, IgnoredPairsAndLayersLetTheControllerThrough) {
  Floor();
  const int gate = LayerMask::NameToLayer("Obstacle");
  auto* wall = Box("Gate", {0, 1, 2}, {4, 2, 0.2f}, gate);
  auto* cc = Character({0, 0, 0});
  Physics::IgnoreCollision(cc, wall);
  EXPECT_TRUE(Physics::GetIgnoreCollision(wall, cc));
  cc->Move({0, 0, 4});
  EXPECT_NEAR(cc->transform()->position().z, 4.0f, 1e-3f);

  Physics::IgnoreCollision(cc, wall, false);
  cc->Move({0, 0, -4});
  EXPECT_GT(cc->transform()->position().z, 2.0f);  // blocked again, from the far side

  Physics::IgnoreLayerCollision(0, gate);
  cc->Move({0, 0, -4});
  EXPECT_LT(cc->transform()->position().z, 0.1f);
  Physics::IgnoreLayerCollision(0, gate, false);
}

TEST_F(CharacterTest, ControllersBlockEachOtherButNotTheirOwnObjectsColliders) {
  Floor();
  auto* a = Character({0, 0, 0}, "A");
  a->gameObject()->AddComponent<CapsuleCollider>();  // a second collider on the player object
  auto* b = Character({0, 0, 3}, "B");
  a->Move({0, 0, 5});
  EXPECT_NEAR(a->transform()->position().z, 3.0f - 1.0f, 0.1f);
  EXPECT_NEAR(b->transform()->position().z, 3.0f, 1e-4f);
}

TEST_F(CharacterTest, PushesOutOfASolidThatMovedIntoIt) {
  Floor();
  auto* cc = Character({0, 0, 0});
  auto* crate = Box("Crate", {0, 1, 2}, {2, 2, 2});
  crate->transform()->SetPosition({0, 1, 1.2f});  // now overlapping the capsule by 0.3
  cc->Move(Vec3::zero + Vector3(0, -0.01f, 0));
  EXPECT_LE(cc->transform()->position().z, 0.2f - 0.5f + 0.05f);
}

TEST_F(CharacterTest, BadMotionAndBadSizeChangeNothing) {
  Floor();
  auto* cc = Character({0, 0, 0});
  Steps(1);
  cc->Move({0, -0.1f, 0});
  const Vector3 before = cc->transform()->position();
  LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cc->Move({std::nanf(""), 0, 1}), CollisionFlags::None);
  EXPECT_EQ(cc->transform()->position(), before);
  EXPECT_EQ(log.CountContaining("CharacterController.Move"), 1u);

  cc->SetRadius(0.0f);
  cc->Move({1, 0, 0});
  EXPECT_EQ(cc->transform()->position(), before);
  EXPECT_LE(log.Count(LogLevel::Warning), 2u);
  cc->SetRadius(0.5f);
  cc->Move({1, 0, 0});
  EXPECT_NEAR(cc->transform()->position().x, before.x + 1.0f, 1e-3f);
  EXPECT_NEAR(cc->velocity().x, 1.0f / world.time().deltaTime, 1e-3f);
}

}  // namespace
}  // namespace rr::test
