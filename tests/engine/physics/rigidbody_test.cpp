// Rigid bodies: gravity, kinematic moves and the collision event projectiles rely on.
#include "tests/engine/physics/physics_fixture.h"

namespace rr::test {
namespace {

// Steps rigid bodies through falls, hits, teleports and forces, and checks both their motion and
// the collision events they raise. CollisionLog copies each event into a Hit in the shared list,
// which the tests read once the steps are done. SetUp empties that list before each test, and Ball
// attaches the logger to every body it makes. Other objects are heard from just where a test gives
// them a logger too.
struct Hit {
  std::string receiver, other;
  int contacts;
  Vector3 point, normal;
  Vector3 relativeVelocity;
};
std::vector<Hit> hits;

class CollisionLog : public Behaviour {
 public:
  // Contact data is copied out during the callback, so the tests can inspect it after stepping.
  // Without contacts, point and normal stay zero.
  void OnCollisionEnter(Collision& c) override {
    Hit h{gameObject()->name, c.gameObject()->name, c.contactCount(), Vec3::zero, Vec3::zero, c.relativeVelocity};
    if (c.contactCount() > 0) {
      h.point = c.GetContact(0).point;
      h.normal = c.GetContact(0).normal;
      EXPECT_EQ(c.GetContact(0).otherCollider, c.collider);
    }
    hits.push_back(h);
  }
};

class RigidbodyTest : public PhysicsTest {
 protected:
  void SetUp() override { hits.clear(); }
  // Returns the body rather than the collider; tests that need the collider fetch it from the
  // body's object.
  Rigidbody* Ball(const Vector3& position, float radius = 0.25f) {
    auto* sphere = Sphere("Ball", position, radius);
    sphere->gameObject()->AddComponent<CollisionLog>();
    return sphere->gameObject()->AddComponent<Rigidbody>();
  }
};

TEST_F(RigidbodyTest, AFallingBodyLandsAndBothSidesGetOneCollisionEnter) {
  Floor()->gameObject()->AddComponent<CollisionLog>();
  auto* ball = Ball({0, 2, 0});
  Steps(10);
  // Ten steps make 0.2 s, in which free fall covers 0.5 * 9.81 * 0.2² = 0.196 m, so the centre
  // must be below about 1.804.
  EXPECT_LT(ball->transform()->position().y, 2.0f - 0.5f * 9.81f * 0.04f);  // it has been falling
  EXPECT_LT(ball->velocity().y, 0.0f);
  EXPECT_TRUE(hits.empty());
  Steps(100);
  EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
  ASSERT_EQ(hits.size(), 2u);  // resting contact does not enter again
  // The two events may arrive in either order, so each is picked out by its receiver.
  const Hit& own = hits[0].receiver == "Ball" ? hits[0] : hits[1];
  const Hit& floor = hits[0].receiver == "Ball" ? hits[1] : hits[0];
  EXPECT_EQ(own.other, "Floor");
  EXPECT_EQ(floor.other, "Ball");
  EXPECT_GE(own.contacts, 1);
  EXPECT_NEAR(own.point.y, 0.0f, 0.05f);
  EXPECT_NEAR(own.normal.y, 1.0f, 1e-3f);  // toward the ball
  EXPECT_NEAR(floor.normal.y, -1.0f, 1e-3f);
  // Relative velocity is the other side's minus the receiver's own: a still floor less a downward
  // velocity points up.
  EXPECT_GT(own.relativeVelocity.y, 1.0f);  // the floor rushing up at the falling ball
}

// The wall's near face is at 5 - 0.25 = 4.75. At 20 m/s the ball covers 0.4 m a step and would
// travel 12 m in 30 steps, so ending short of the face shows that the wall stopped it.
TEST_F(RigidbodyTest, AProjectileFlyingIntoAWallReportsTheHitWhereItStruck) {
  Box("Wall", {0, 1, 5}, {4, 4, 0.5f});
  auto* bullet = Ball({0, 1, 0}, 0.1f);
  bullet->SetUseGravity(false);
  bullet->SetVelocity({0, 0, 20});
  Steps(30);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].other, "Wall");
  EXPECT_NEAR(hits[0].point.z, 4.75f, 0.1f);
  EXPECT_LT(bullet->transform()->position().z, 4.75f);
  EXPECT_NEAR(bullet->transform()->position().y, 1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, GravityIsReadEachStepAndCanBeSwitchedOffPerBody) {
  auto* floating = Ball({0, 5, 0});
  floating->SetUseGravity(false);
  auto* falling = Ball({3, 5, 0});
  // Changed after both bodies exist, so a value cached at creation would fail here. Ten steps at
  // -20 give 0.2 s * -20 = -4 m/s, which then holds once gravity is zero.
  Physics::gravity = Vector3(0, -20, 0);
  Steps(10);
  EXPECT_FLOAT_EQ(floating->transform()->position().y, 5.0f);
  EXPECT_NEAR(falling->velocity().y, -20 * 10 * kStep, 0.05f);
  Physics::gravity = Vec3::zero;
  Steps(5);
  EXPECT_NEAR(falling->velocity().y, -4.0f, 0.05f);
}

// A kinematic body ignores gravity, and MovePosition stores a target that the next step applies.
TEST_F(RigidbodyTest, KinematicBodiesMoveOnlyWhereMovePositionSendsThemAtTheStep) {
  auto* rb = Ball({0, 5, 0});
  rb->SetIsKinematic(true);
  Steps(5);
  EXPECT_EQ(rb->transform()->position(), Vector3(0, 5, 0));
  rb->MovePosition({1, 5, 0});
  EXPECT_EQ(rb->transform()->position(), Vector3(0, 5, 0));  // not before the step
  Steps(1);
  EXPECT_NEAR(rb->transform()->position().x, 1.0f, 1e-5f);
  LogCapture log;
  rb->MovePosition({std::nanf(""), 0, 0});
  rb->SetVelocity({0, std::nanf(""), 0});
  Steps(1);
  EXPECT_TRUE(IsFinite(rb->transform()->position()));
  // One warning for each rejected call, and neither value reaches the pose.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

// One second of free fall is about 4.9 m, enough to carry the ball from y = 1 right through the
// floor's 1 m thickness.
TEST_F(RigidbodyTest, IgnoredPairsLetBodiesPassAndSendNoEvent) {
  auto* floor = Floor();
  auto* ball = Ball({0, 1, 0});
  Physics::IgnoreCollision(floor, ball->GetComponent<Collider>());
  Steps(50);
  EXPECT_LT(ball->transform()->position().y, -1.0f);
  EXPECT_TRUE(hits.empty());
}

TEST_F(RigidbodyTest, GameCodeMovingTheObjectMovesTheBody) {
  Floor();
  auto* ball = Ball({0, 0.25f, 0});
  Steps(20);
  // Written to the transform between steps; the next step must start from here instead of putting
  // the body's old pose back.
  ball->transform()->SetPosition({10, 3, 0});
  Steps(1);
  EXPECT_NEAR(ball->transform()->position().x, 10.0f, 1e-4f);
  EXPECT_GT(ball->transform()->position().y, 2.5f);
}

TEST_F(RigidbodyTest, ForcesAndImpulsesChangeVelocityByMass) {
  auto* rb = Ball({0, 0, 0});
  rb->SetUseGravity(false);
  rb->SetMass(2.0f);
  rb->AddForce({4, 0, 0}, ForceMode::Impulse);
  // Impulses act at once, before any step, and are divided by mass: 4 / 2 = 2 m/s.
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  // This mode leaves mass out, so 1 goes in and 1 m/s comes out even at mass 2.
  rb->AddForce({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
  rb->AddForce({0, 0, 100}, ForceMode::Force);  // 50 m/s² for one step
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 50 * kStep, 1e-3f);
  Steps(1);
  // The force is spent after one step; were it kept, this would read 2 m/s instead of 1.
  EXPECT_NEAR(rb->velocity().z, 50 * kStep, 1e-3f);
}

}  // namespace
}  // namespace rr::test
