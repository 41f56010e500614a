// What physics components show in dumps: every public setting under its own name.
#include "tests/engine/animation/flat_inspector.h"
#include "tests/engine/physics/physics_fixture.h"

namespace rr::test {
namespace {

// Runs Describe on a controller and a body with an inspector that collects fields by name, then
// checks two changed values as text and the presence of the other names.
class DescribeTest : public PhysicsTest {};

TEST_F(DescribeTest, ControllerAndBodyShowTheirSettingsAndState) {
  CharacterController* cc = Character({0, 0, 0});
  cc->stepOffset = 0.4f;
  FlatInspector c;
  cc->Describe(c);
  EXPECT_EQ(c.fields["stepOffset"], "0.4");
  // These are checked for presence alone, so renaming or dropping a field fails here while a new
  // default value does not.
  for (const char* f : {"enabled", "isTrigger", "center", "radius", "height", "slopeLimit", "skinWidth",
                        "minMoveDistance", "isGrounded", "velocity", "collisionFlags"})
    EXPECT_EQ(c.fields.count(f), 1u) << f;

  auto* body = Sphere("Ball", {0, 5, 0}, 0.5f)->gameObject()->AddComponent<Rigidbody>();
  body->SetFreezeRotation(true);
  FlatInspector b;
  body->Describe(b);
  EXPECT_EQ(b.fields["freezeRotation"], "true");
  for (const char* f : {"mass", "useGravity", "isKinematic", "velocity", "angularVelocity"})
    EXPECT_EQ(b.fields.count(f), 1u) << f;
}

}  // namespace
}  // namespace rr::test
