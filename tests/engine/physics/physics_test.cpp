// Queries: overlap order, rays and sphere casts against layers and triggers, and bad input.
#include "tests/engine/physics/physics_fixture.h"

namespace rr::test {
namespace {

using Q = QueryTriggerInteraction;

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, OverlapSphereListsCollidersInCreationOrderWhereverTheyAre) {
  // Created far to near, and the middle one moved after creation: order stays creation order.
  auto* a = Sphere("A", {3, 0, 0}, 0.5f);
  auto* b = Box("B", {-2, 0, 0}, {1, 1, 1});
  auto* c = Sphere("C", {0, 0, 1}, 0.5f);
  Box("Far", {30, 0, 0}, {1, 1, 1});
  b->transform()->SetPosition({0.5f, 0, 0});
  EXPECT_EQ(Physics::OverlapSphere(Vec3::zero, 3.0f), (std::vector<Collider*>{a, b, c}));

  std::vector<Collider*> reused{c};
  EXPECT_EQ(Physics::OverlapSphere(Vector3(3, 0, 0), 0.6f, reused), 1);
  EXPECT_EQ(reused, std::vector<Collider*>{a});
}

TEST_F(QueryTest, OverlapSphereIsExactForRotatedBoxesAndCapsules) {
  auto* box = Box("Box", Vec3::zero, {4, 1, 1});
  box->transform()->SetRotation(Euler(0, 45, 0));
  auto* capsule = Object("Capsule", {10, 0, 0})->AddComponent<CapsuleCollider>();
  capsule->SetDirection(0);
  capsule->SetHeight(4);
  // Turning +45° about y takes +x toward -z. Both points lie inside the turned box's bounds.
  EXPECT_TRUE(Physics::OverlapSphere({1.2f, 0, 1.2f}, 0.1f).empty());
  EXPECT_EQ(Physics::OverlapSphere({1.2f, 0, -1.2f}, 0.1f), std::vector<Collider*>{box});
  EXPECT_EQ(Physics::OverlapSphere({11.9f, 0, 0}, 0.5f), std::vector<Collider*>{capsule});
  EXPECT_TRUE(Physics::OverlapSphere({10, 1.2f, 0}, 0.5f).empty());
}

TEST_F(QueryTest, RaycastReportsTheNearestHitWithPointNormalAndDistance) {
  Box("Far", {0, 0, 10}, {2, 2, 2});
  auto* near = Sphere("Near", {0, 0, 5}, 1.0f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward, hit));
  EXPECT_EQ(hit.collider, near);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit.transform(), near->transform());

  EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::forward, 3.9f));
  EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::back));
  // From inside the sphere its own surface is not hit; the box beyond is.
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 5), Vec3::forward, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Far");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(QueryTest, RaycastHitsEachShapeOnItsSurface) {
  auto* box = Box("Box", {0, 0, 10}, {2, 2, 2});
  box->transform()->SetRotation(Euler(0, 45, 0));
  auto* capsule = Object("Capsule", {5, 0, 0})->AddComponent<CapsuleCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0.3f, 0, 0}, Vec3::forward, hit));
  EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f) + 0.3f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-4f);  // the turned +x face
  EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4f);
  ASSERT_TRUE(Physics::Raycast({5, 5, 0}, Vec3::down, hit));
  EXPECT_EQ(hit.collider, capsule);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);  // the top of a 2 m capsule
  ASSERT_TRUE(Physics::Raycast({0, 0.5f, 0}, Vec3::right, hit));
  EXPECT_NEAR(hit.point.x, 4.5f, 1e-4f);  // its side
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
}

TEST_F(QueryTest, LayerMasksAndTriggerChoiceDecideWhatQueriesSee) {
  const int enemy = LayerMask::NameToLayer("Enemy");
  auto* trigger = Box("Zone", {0, 0, 3}, {2, 2, 1});
  trigger->SetIsTrigger(true);
  auto* enemyBox = Box("Enemy", {0, 0, 6}, {2, 2, 1}, enemy);
  auto* wall = Box("Wall", {0, 0, 9}, {2, 2, 1});
  struct Case {
    std::uint32_t mask;
    Q triggers;
    bool globalHitsTriggers;
    Collider* expected;
  } cases[] = {
      {Physics::AllLayers, Q::UseGlobal, true, trigger},
      {Physics::AllLayers, Q::UseGlobal, false, enemyBox},
      {Physics::AllLayers, Q::Ignore, true, enemyBox},
      {Physics::AllLayers, Q::Collide, false, trigger},
      {LayerMask::GetMask({"Enemy"}), Q::Collide, true, enemyBox},
      {LayerMask::GetMask({"Default"}), Q::Ignore, true, wall},
      {LayerMask::GetMask({"Player"}), Q::Collide, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " triggers " << int(c.triggers) << " global "
                                    << c.globalHitsTriggers);
    Physics::queriesHitTriggers = c.globalHitsTriggers;
    RaycastHit ray, sphere;
    bool rayHit = Physics::Raycast(Vec3::zero, Vec3::forward, ray, 100, c.mask, c.triggers);
    bool sphereHit = Physics::SphereCast(Vec3::zero, 0.25f, Vec3::forward, sphere, 100, c.mask, c.triggers);
    EXPECT_EQ(rayHit ? ray.collider : nullptr, c.expected);
    EXPECT_EQ(sphereHit ? sphere.collider : nullptr, c.expected);
    std::vector<Collider*> overlap = Physics::OverlapSphere({0, 0, 6}, 3.1f, c.mask, c.triggers);
    EXPECT_EQ(overlap.empty() ? nullptr : overlap.front(), c.expected);
  }
  Physics::queriesHitTriggers = true;
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
  auto* wall = Box("Wall", {0, 0, 10}, {10, 10, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vec3::zero, 1.0f, Vec3::forward, hit, 50));
  EXPECT_EQ(hit.collider, wall);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-2f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-2f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(Physics::SphereCast(Vec3::zero, 1.0f, Vec3::forward, hit, 8.0f));
  // A sphere that starts in the wall does not report it.
  EXPECT_FALSE(Physics::SphereCast({0, 0, 9.8f}, 1.0f, Vec3::back, hit, 5));
}

// The sweep against one shape at a time, from many sides: where the swept sphere first touches
// it must be where a fine march along the path, refined by halving, first comes within the
// radius of the shape's closest point. Faces, edges, corners, caps and grazing passes all come
// up among the random cases.
TEST_F(QueryTest, SphereCastMeetsEachShapeWhereTheSphereFirstTouchesIt) {
  std::uint32_t seed = 99;
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto* box = Box("Box", Vec3::zero, {2, 1, 3});
  auto* ball = Sphere("Ball", Vec3::zero, 0.8f);
  auto* pill = Object("Pill", Vec3::zero)->AddComponent<CapsuleCollider>();
  pill->SetRadius(0.4f);
  pill->SetHeight(2.5f);
  pill->SetDirection(2);
  Collider* shapes[] = {box, ball, pill};
  int hits = 0, cases = 0;
  for (Collider* shape : shapes) {
    for (Collider* other : shapes) other->gameObject()->SetActive(other == shape);
    for (int i = 0; i < 300; ++i) {
      shape->transform()->SetRotation(Euler(next(0, 360), next(0, 360), next(0, 360)));
      const Vector3 origin(next(-4, 4), next(-4, 4), next(-4, 4));
      // Mostly toward the shape, a little off, so some pass by.
      const Vector3 direction = Normalized(-origin + Vector3(next(-1.5f, 1.5f), next(-1.5f, 1.5f), next(-1.5f, 1.5f)));
      const float radius = next(0.05f, 1.0f), length = 10;
      const ColliderGeometry g = shape->worldGeometry();
      auto clearance = [&](float t) {
        const Vector3 c = origin + direction * t;
        return Distance(g.ClosestPoint(c), c) - radius;
      };
      if (clearance(0) <= 0) continue;  // starts touching: not in its way
      ++cases;
      float expected = -1;
      for (float t = 0; t <= length; t += 0.005f)
        if (clearance(t) <= 0) {
          float lo = t - 0.005f, hi = t;
          for (int k = 0; k < 30; ++k) (clearance((lo + hi) / 2) <= 0 ? hi : lo) = (lo + hi) / 2;
          expected = hi;
          break;
        }
      RaycastHit hit;
      const bool found = Physics::SphereCast(origin, radius, direction, hit, length);
      SCOPED_TRACE(shape->gameObject()->name + " case " + std::to_string(i));
      if (expected < 0) {
        // Nothing within the march's step of the path: a miss (a graze finer than it may hit).
        if (found) {
          EXPECT_LT(-clearance(hit.distance), 1e-3f);
        }
        continue;
      }
      ++hits;
      ASSERT_TRUE(found) << "expected a hit at " << expected;
      EXPECT_EQ(hit.collider, shape);
      EXPECT_NEAR(hit.distance, expected, 2e-3f);
      const Vector3 centre = origin + direction * hit.distance;
      EXPECT_NEAR(Distance(hit.point, centre), radius, 2e-3f);
      EXPECT_NEAR(Dot(hit.normal, Normalized(centre - hit.point)), 1.0f, 1e-3f);
    }
  }
  EXPECT_GT(hits, cases / 3);  // the table is mostly hits
  EXPECT_LT(hits, cases);      // and has misses
}

TEST_F(QueryTest, MovesAndShapeChangesAreSeenByTheNextQueryWithoutAStep) {
  auto* box = Box("Box", {0, 0, 5}, {1, 1, 1});
  EXPECT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward));
  box->transform()->SetPosition({3, 0, 5});
  EXPECT_FALSE(Physics::Raycast(Vec3::zero, Vec3::forward));
  box->SetSize({7, 1, 1});
  EXPECT_TRUE(Physics::Raycast(Vec3::zero, Vec3::forward));
  // A moved parent carries its child's collider.
  GameObject* parent = Object("Parent", {0, 0, 0});
  auto* child = Sphere("Child", {0, 0, -5}, 0.5f);
  child->transform()->SetParent(parent->transform());
  parent->transform()->SetPosition({0, 10, 0});
  EXPECT_EQ(Physics::OverlapSphere({0, 10, -5}, 0.1f), std::vector<Collider*>{child});
  child->SetEnabled(false);
  EXPECT_TRUE(Physics::OverlapSphere({0, 10, -5}, 0.1f).empty());
  EXPECT_EQ(child->bounds().size(), Vec3::zero);
  // A controller carries the colliders of its children when it moves.
  auto* cc = Character({20, 0, 0});
  auto* held = Sphere("Held", {20, 1, -1}, 0.2f);
  held->transform()->SetParent(cc->transform());
  Physics::OverlapSphere(Vec3::zero, 0.1f);  // the queries have seen every pose
  cc->Move({0, 0, 3});
  EXPECT_EQ(Physics::OverlapSphere({20, 1, 2}, 0.05f), std::vector<Collider*>{held});
}

TEST_F(QueryTest, BadInputFindsNothingAndLogsAtMostOncePerKind) {
  Box("Box", Vec3::zero, {2, 2, 2});
  const float nan = std::nanf("");
  LogCapture log;
  RaycastHit hit;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, Vec3::forward, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vec3::zero, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vec3::forward, hit, nan));
    EXPECT_FALSE(Physics::SphereCast({0, 0, -5}, 0.0f, Vec3::forward, hit));
    EXPECT_FALSE(Physics::SphereCast({0, 0, -5}, 1.0f, Vector3(1e-7f, 0, 0), hit));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3::zero, 0.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere(Vec3::zero, -1.0f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, nan, 0}, 1.0f).empty());
  }
  EXPECT_LE(log.CountContaining("Physics.Raycast"), 1u);
  EXPECT_LE(log.CountContaining("Physics.SphereCast"), 1u);
  EXPECT_LE(log.CountContaining("Physics.OverlapSphere"), 1u);
  // A good query still works afterwards.
  EXPECT_TRUE(Physics::Raycast({0, 0, -5}, Vec3::forward, hit));
  EXPECT_TRUE(IsFinite(hit.point));
}

}  // namespace
}  // namespace rr::test
