// Collider geometry: world shapes with scale and rotation, bounds, closest points, bad sizes,
// and the debug view that lists them.
#include <algorithm>

#include "engine/physics/physics_debug_view.h"
#include "tests/engine/physics/physics_fixture.h"

namespace rr::test {
namespace {

// Builds single colliders in a fresh world and checks the geometry they report directly, through
// queries and through the debug listing. Expected values come from sizes, poses and parent scale
// worked out by hand. PhysicsTest supplies the world and the helpers that create objects, so each
// test just changes a transform or a size and reads the result back.
class ColliderTest : public PhysicsTest {};

// The parent doubles everything: local (0, 1, 0) lands at (10, 2, 0), and the centre offset of 1
// along z becomes 2. Radius 0.5 and height 2 grow to 1 and 4, which leaves an axis reaching 4 / 2
// - 1 = 1 either side of z = 2.
TEST_F(ColliderTest, WorldGeometryFollowsScaleRotationAndParents) {
  GameObject* parent = Object("Parent", {10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  auto* capsule = Object("Capsule", Vec3::zero)->AddComponent<CapsuleCollider>();
  // Passing false keeps the capsule's own local scale, so the parent's doubling reaches its world
  // radius.
  capsule->transform()->SetParent(parent->transform(), false);
  capsule->transform()->SetLocalPosition({0, 1, 0});
  capsule->SetDirection(2);
  capsule->SetCenter({0, 0, 1});
  ColliderGeometry g = capsule->worldGeometry();
  EXPECT_TRUE(g.IsValid());
  EXPECT_NEAR(g.radius, 1.0f, 1e-5f);
  EXPECT_TRUE(ApproximatelyEqual(g.center, Vector3(10, 2, 2)));
  EXPECT_TRUE(ApproximatelyEqual(g.pointA, Vector3(10, 2, 1)));  // height 4, radius 1 after scale
  EXPECT_TRUE(ApproximatelyEqual(g.pointB, Vector3(10, 2, 3)));

  auto* box = Box("Box", {0, 0, 0}, {2, 4, 6});
  // A quarter turn about y swaps the x and z half sizes, so halves of (1, 2, 3) give world extents
  // of (3, 2, 1).
  box->transform()->SetRotation(Euler(0, 90, 0));
  box->transform()->SetLocalScale({1, 1, -1});  // mirrored: sizes stay positive
  Bounds b = box->bounds();
  EXPECT_NEAR(b.extents.x, 3.0f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
}

// Outside points go to the nearest surface point and inside points come back unchanged. For the
// capsule, (23, 0.2, 0) is level with the straight part, so the answer lies one radius out from
// the axis, at x = 20.5; (20, 7, 0) is past the end and meets the cap at y = 1.
TEST_F(ColliderTest, ClosestPointIsOnTheSurfaceOrThePointItselfInside) {
  auto* box = Box("Box", Vec3::zero, {2, 2, 2});
  box->transform()->SetRotation(Euler(0, 45, 0));
  auto* sphere = Sphere("Sphere", {10, 0, 0}, 1.0f);
  auto* capsule = Object("Capsule", {20, 0, 0})->AddComponent<CapsuleCollider>();
  struct Case {
    Collider* collider;
    Vector3 point, expected;
  } cases[] = {
      {box, {0, 5, 0}, {0, 1, 0}},
      {box, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}},
      {box, {5, 0, 0}, {std::sqrt(2.0f), 0, 0}},  // the turned box's corner
      {sphere, {10, 0, 4}, {10, 0, 1}},
      {sphere, {10.5f, 0, 0}, {10.5f, 0, 0}},
      {capsule, {20, 7, 0}, {20, 1, 0}},
      {capsule, {23, 0.2f, 0}, {20.5f, 0.2f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collider->gameObject()->name);
    Vector3 p = c.collider->ClosestPoint(c.point);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
  }
}

// An unusable size must not stop the scene: the collider drops out of queries and the debug list
// until its size is valid again.
TEST_F(ColliderTest, ZeroOrNegativeSizesLeaveTheColliderOutWithOneWarning) {
  LogCapture log;
  auto* flat = Box("Flat", Vec3::zero, {1, 0, 1});
  auto* inside = Box("Negative", {0, 0, 3}, {1, -1, 1});
  auto* dot = Sphere("Dot", {0, 0, 6}, 0.0f);
  auto* capsule = Object("Thin", {0, 0, 9})->AddComponent<CapsuleCollider>();
  capsule->SetRadius(-0.5f);
  // A second bad value on the same collider must not add a second warning, nor may the steps that
  // follow.
  capsule->SetRadius(-1.0f);
  auto* inverted = Object("Inverted", {0, 0, 12})->AddComponent<CapsuleCollider>();
  inverted->SetHeight(-2.0f);
  Steps(2);
  for (Collider* c : std::vector<Collider*>{flat, inside, dot, capsule, inverted}) {
    SCOPED_TRACE(c->gameObject()->name);
    EXPECT_FALSE(c->worldGeometry().IsValid());
    EXPECT_EQ(c->bounds().size(), Vec3::zero);
    // With no valid shape to measure against, the query point itself comes back.
    EXPECT_EQ(c->ClosestPoint({5, 5, 5}), Vector3(5, 5, 5));
    // Warnings are matched by the object's name in the entry's context, so each collider must
    // account for exactly one.
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [&](const LogEntry& e) { return e.context == c->gameObject()->name; }),
              1);
  }
  // Reaches from z = -6 to 14, which covers all five objects, so an empty result means none of
  // them takes part.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 4}, 10.0f).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 12}, 1.0f).empty());
  EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vec3::forward));
  EXPECT_TRUE(CollectColliderShapes(world).empty());
  // Fixed later, the collider joins in.
  inside->SetSize({1, 1, 1});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 4}, 10.0f), std::vector<Collider*>{inside});
}

// A collider counts as static when neither a body nor a controller can carry it, and a body on a
// parent is enough to make it movable.
TEST_F(ColliderTest, StaticMeansNothingMovesItThroughPhysics) {
  auto* wall = Box("Wall", Vec3::zero, {1, 1, 1});
  auto* crate = Box("Crate", {3, 0, 0}, {1, 1, 1});
  crate->gameObject()->AddComponent<Rigidbody>();
  auto* player = Character({6, 0, 0});
  auto* held = Sphere("Held", {6, 1, 1}, 0.2f);
  held->transform()->SetParent(crate->transform());
  EXPECT_TRUE(wall->isStatic());
  EXPECT_FALSE(crate->isStatic());
  EXPECT_FALSE(player->isStatic());
  EXPECT_FALSE(held->isStatic());  // its parent's body carries it
  EXPECT_EQ(held->attachedRigidbody(), crate->attachedRigidbody());
}

// Triggers are listed along with solids, while the disabled box is left out, hence three shapes
// from four colliders.
TEST_F(ColliderTest, DebugViewListsEveryLiveColliderShapeInCreationOrder) {
  auto* box = Box("Box", {1, 2, 3}, {2, 2, 2});
  box->transform()->SetRotation(Euler(0, 30, 0));
  auto* zone = Sphere("Zone", Vec3::zero, 2.0f);
  zone->SetIsTrigger(true);
  auto* player = Character({5, 0, 0});
  Box("Off", Vec3::zero, {1, 1, 1})->SetEnabled(false);
  std::vector<ColliderDebugShape> shapes = CollectColliderShapes(world);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].collider, box);
  EXPECT_EQ(shapes[0].geometry.shape, ColliderShape::Box);
  // The dot product of two unit quaternions is 1 when they describe the same rotation with the
  // same sign.
  EXPECT_NEAR(glm::dot(shapes[0].geometry.rotation, Euler(0, 30, 0)), 1.0f, 1e-5f);
  EXPECT_TRUE(shapes[0].isStatic);
  EXPECT_EQ(shapes[1].collider, zone);
  EXPECT_TRUE(shapes[1].isTrigger);
  EXPECT_EQ(shapes[2].collider, player);
  EXPECT_EQ(shapes[2].geometry.shape, ColliderShape::Capsule);
  EXPECT_FALSE(shapes[2].isStatic);
  // Feet at y = 0 put the centre at 1; half the height less the radius is 0.5, so the lower axis
  // end sits at 0.5.
  EXPECT_TRUE(ApproximatelyEqual(shapes[2].geometry.pointA, Vector3(5, 0.5f, 0)));
}

}  // namespace
}  // namespace rr::test
