// Trigger enter, stay and exit: who pairs, when, and how pairs end.
#include "tests/engine/physics/physics_fixture.h"

#include "engine/physics/physics_world_impl.h"

namespace rr::test {
namespace {

// Checks which colliders pair with a trigger zone, in what order the callbacks arrive and what
// ends a pair, then compares the overlap test underneath with Bullet's. Logging behaviours append
// a line per callback to this shared list, and the tests compare it with the expected sequence.
// SetUp empties it before each test, and tests clear it again between phases so that each
// comparison covers one phase. Callbacks are raised while the world steps, so a change is followed
// by a tick before the list is read.
std::vector<std::string> events;

// Records "<own object>.<Callback>(<other object>)".
class TriggerLog : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override { Record("Enter", other); }
  void OnTriggerStay(Collider& other) override { Record("Stay", other); }
  void OnTriggerExit(Collider& other) override { Record("Exit", other); }

 private:
  void Record(const char* what, Collider& other) {
    events.push_back(gameObject()->name + "." + what + "(" + other.gameObject()->name + ")");
  }
};

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override { events.clear(); }

  // Has a logger of its own, so the zone's half of each event is recorded as well as the
  // visitor's.
  BoxCollider* Zone(const Vector3& position) {
    auto* zone = Box("Zone", position, {2, 2, 2});
    zone->SetIsTrigger(true);
    zone->gameObject()->AddComponent<TriggerLog>();
    return zone;
  }
  CharacterController* Visitor(const Vector3& feet) {
    auto* cc = Character(feet, "Player");
    cc->gameObject()->AddComponent<TriggerLog>();
    return cc;
  }
  // Used where the order or the other events in the list don't matter; whole-list comparisons
  // cover the rest.
  std::size_t Count(const std::string& e) const { return static_cast<std::size_t>(std::count(events.begin(), events.end(), e)); }
};

// The zone spans z = 4 to 6, so one move of 5 puts the controller in its middle and the next takes
// it out. The exact lists also show that the entering step sends no stay, and that the zone's side
// is told first.
TEST_F(TriggerTest, ControllerWalkingThroughGetsEnterStayEachStepThenExitOnBothSides) {
  Zone({0, 1, 5});
  auto* cc = Visitor({0, 0, 0});
  Steps(1);
  EXPECT_TRUE(events.empty());
  cc->Move({0, 0, 5});
  Steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone.Enter(Player)", "Player.Enter(Zone)"}));
  events.clear();
  world.Tick(kStep * 3);  // three fixed steps in one frame: three stays each
  EXPECT_EQ(Count("Zone.Stay(Player)"), 3u);
  EXPECT_EQ(Count("Player.Stay(Zone)"), 3u);
  events.clear();
  cc->Move({0, 0, 5});
  // The second step checks that the exit is not sent again.
  Steps(2);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone.Exit(Player)", "Player.Exit(Zone)"}));
}

// A trigger pairs with something a body or controller can carry. Crate, Zone and OtherZone all
// overlap one another, but none of them can move, so no pair forms among them.
TEST_F(TriggerTest, OnlyPairsWhereTheOtherSideMoves) {
  Zone({0, 1, 0});
  auto* still = Box("Crate", {0, 1, 0}, {1, 1, 1});  // static solid inside the zone
  still->gameObject()->AddComponent<TriggerLog>();
  auto* otherZone = Box("OtherZone", {0, 1, 0.5f}, {1, 1, 1});
  otherZone->SetIsTrigger(true);
  // Its centre lies on an edge of OtherZone and well inside Zone, so it touches both.
  GameObject* moving = Object("Bullet", {0.5f, 1, 0});
  moving->AddComponent<SphereCollider>()->SetRadius(0.2f);
  auto* rb = moving->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  moving->AddComponent<TriggerLog>();
  auto* solidVisitor = Visitor({10, 0, 10});  // a controller nowhere near
  (void)solidVisitor;
  Steps(1);
  // The kinematic body visits both zones; the static crate visits nothing.
  EXPECT_EQ(Count("Zone.Enter(Bullet)"), 1u);
  EXPECT_EQ(Count("Bullet.Enter(Zone)"), 1u);
  EXPECT_EQ(Count("Bullet.Enter(OtherZone)"), 1u);
  EXPECT_EQ(Count("Crate.Enter(Zone)"), 0u);
  EXPECT_EQ(Count("Zone.Enter(Crate)"), 0u);
  // OtherZone has no logger, so its half of the pair with the bullet goes unrecorded: two lines
  // for Zone and one for OtherZone. The total also rules out a pair between the two zones.
  EXPECT_EQ(events.size(), 3u);
}

// Disabling just the collider leaves both objects active, so both sides hear the exit.
// Deactivating or destroying an object silences its own callbacks, and the exit reaches the other
// side alone.
TEST_F(TriggerTest, DisablingDeactivatingOrDestroyingEndsPairsWithAnExit) {
  enum class End { DisableZone, DisableVisitor, DeactivateZone, DeactivateVisitor, DestroyZone, DestroyVisitor };
  struct Case {
    End end;
    std::vector<std::string> exits;  // what arrives, in order
  } cases[] = {
      {End::DisableZone, {"Zone.Exit(Player)", "Player.Exit(Zone)"}},
      {End::DisableVisitor, {"Zone.Exit(Player)", "Player.Exit(Zone)"}},
      {End::DeactivateZone, {"Player.Exit(Zone)"}},
      {End::DeactivateVisitor, {"Zone.Exit(Player)"}},
      {End::DestroyZone, {"Player.Exit(Zone)"}},
      {End::DestroyVisitor, {"Zone.Exit(Player)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.end));
    World local;
    // The helpers create objects in the current world, so this has to come before Zone and
    // Visitor.
    local.MakeCurrent();
    events.clear();
    auto* zone = Zone({0, 1, 0});
    auto* cc = Visitor({0, 0, 0});
    // Ticked directly, because Steps would advance the fixture's world instead of this one.
    local.Tick(kStep);
    ASSERT_EQ(Count("Zone.Enter(Player)"), 1u);
    events.clear();
    switch (c.end) {
      case End::DisableZone: zone->SetEnabled(false); break;
      case End::DisableVisitor: cc->SetEnabled(false); break;
      case End::DeactivateZone: zone->gameObject()->SetActive(false); break;
      case End::DeactivateVisitor: cc->gameObject()->SetActive(false); break;
      case End::DestroyZone: Destroy(zone->gameObject()); break;
      case End::DestroyVisitor: Destroy(cc->gameObject()); break;
    }
    local.Tick(kStep);
    // The second tick gives a destroyed object's exit time to arrive, as the object may last
    // through the first.
    local.Tick(kStep);
    // A destroyed object stays until the end of its frame, so it may still see a stay first.
    std::vector<std::string> exits;
    for (const auto& e : events)
      if (e.find(".Exit(") != std::string::npos) exits.push_back(e);
    EXPECT_EQ(exits, c.exits);
    // Nothing may follow the exit, in particular no late stay for a pair that has ended.
    EXPECT_EQ(events.back(), c.exits.back());
    // Hands the current world back to the fixture before local is destroyed at the end of this
    // pass.
    world.MakeCurrent();
  }
}

TEST_F(TriggerTest, ReenablingAColliderEntersAgain) {
  auto* zone = Zone({0, 1, 0});
  Visitor({0, 0, 0});
  Steps(1);
  zone->SetEnabled(false);
  // Ends the pair while the zone is off; its exits are then cleared, leaving just the new enter to
  // compare.
  Steps(1);
  events.clear();
  zone->SetEnabled(true);
  // Neither object has moved, so being enabled inside an overlap is enough to enter.
  Steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone.Enter(Player)", "Player.Enter(Zone)"}));
}

TEST_F(TriggerTest, IgnoredPairsAndLayersNeverPair) {
  auto* zone = Zone({0, 1, 0});
  auto* cc = Visitor({0, 0, 0});
  Physics::IgnoreCollision(zone, cc);
  Steps(2);
  EXPECT_TRUE(events.empty());
  Physics::IgnoreCollision(zone, cc, false);
  // Lifting the ignore lets a pair that already overlaps enter at the next step.
  Steps(1);
  EXPECT_EQ(Count("Zone.Enter(Player)"), 1u);
  // Ignoring the layers while paired ends the pair at the next step.
  events.clear();
  cc->gameObject()->layer = LayerMask::NameToLayer("Player");
  Physics::IgnoreLayerCollision(0, LayerMask::NameToLayer("Player"));
  Steps(1);
  EXPECT_EQ(Count("Zone.Exit(Player)"), 1u);
  // TearDown resets gravity alone, so the test undoes its own layer setting.
  Physics::IgnoreLayerCollision(0, LayerMask::NameToLayer("Player"), false);
}

// A visitor that disables the zone from inside its enter callback.
class ClosesTheDoor : public Behaviour {
 public:
  Ref<Collider> zone;
  // Logs before it disables the zone, so the list shows whether the exit waits until this callback
  // has begun.
  void OnTriggerEnter(Collider& other) override {
    events.push_back("closing");
    if (other.gameObject()->name == "Zone" && zone) zone->SetEnabled(false);
  }
  void OnTriggerExit(Collider&) override { events.push_back("exit"); }
};

// The zone hears its enter first, then the visitor's callback switches the zone off. Both sides
// must still get one exit, and three steps must bring no stay.
TEST_F(TriggerTest, ACallbackMayDisableTheColliderItIsToldAbout) {
  auto* zone = Zone({0, 1, 0});
  auto* cc = Character({0, 0, 0});
  cc->gameObject()->AddComponent<ClosesTheDoor>()->zone = zone;
  Steps(3);
  EXPECT_EQ(events, (std::vector<std::string>{"Zone.Enter(Player)", "closing", "Zone.Exit(Player)", "exit"}));
}

// Every receiver on the object hears the event, in component order, however many there are.
class NumberedLog : public Behaviour {
 public:
  int number = 0;
  void OnTriggerEnter(Collider&) override { events.push_back(std::to_string(number)); }
};

// The visitor has no logger, so the list holds just the zone's receivers, expected as 0 to 39 in
// the order they were added.
TEST_F(TriggerTest, EveryReceiverOnAnObjectIsCalledInOrder) {
  auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2});
  zone->SetIsTrigger(true);
  std::vector<std::string> expected;
  for (int i = 0; i < 40; ++i) {
    zone->gameObject()->AddComponent<NumberedLog>()->number = i;
    expected.push_back(std::to_string(i));
  }
  Character({0, 0, 0});
  Steps(1);
  EXPECT_EQ(events, expected);
}


// The trigger pass decides touching on our shape descriptions (two boxes excepted); Bullet's
// pair test of the same shapes is the reference, which rounds a box by its margin. Poses are
// random around each other, so a good share touch; a disagreement is only allowed on the
// boundary, where moving one shape by a tenth of a millimetre flips the answer.
TEST(ShapesTouchTest, AgreesWithBulletsPairTestForEveryPairOfShapes) {
  using namespace physics_detail;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  // No object is ever added to this world; it serves to run contactPairTest on two loose objects.
  btCollisionWorld bullet(&dispatcher, &broadphase, &config);
  struct Touch final : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Bullet can also report points that are near but still apart, with a positive distance, so
      // those must not count.
      if (cp.getDistance() <= 0) touching = true;
      return 0;
    }
  };
  auto bulletTouch = [&](const ColliderGeometry& a, const ColliderGeometry& b) {
    // Collision objects keep plain pointers to their shapes, so both shapes have to outlive the
    // pair test.
    const auto shapeA = MakeShape(a), shapeB = MakeShape(b);
    btCollisionObject oa, ob;
    oa.setCollisionShape(shapeA.get());
    ob.setCollisionShape(shapeB.get());
    oa.setWorldTransform(PoseOf(a));
    ob.setWorldTransform(PoseOf(b));
    Touch t;
    bullet.contactPairTest(&oa, &ob, t);
    return t.touching;
  };

  std::uint32_t seed = 7;
  // A small generator with a fixed seed, so the sequence repeats from run to run. Unsigned
  // overflow wraps by definition, and the top 24 bits over 2^24 give a fraction from 0 up to but
  // not including 1.
  auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // Fills the fields for every kind of shape, whichever one is asked for, so one builder serves
  // all three.
  auto shapeOf = [&](ColliderShape kind, const Vector3& centre) {
    ColliderGeometry g;
    g.shape = kind;
    g.center = centre;
    g.rotation = Euler(next(0, 360), next(0, 360), next(0, 360));
    // Thin boxes too, whose margin is thinner than Bullet's default.
    g.halfExtents = Vector3(next(0.02f, 1.5f), next(0.02f, 1.5f), next(0.3f, 1.5f));
    g.radius = next(0.1f, 0.8f);
    const Vector3 half = g.rotation * Vector3(0, next(0.0f, 1.0f), 0);  // a ball, now and then
    g.pointA = centre - half;
    g.pointB = centre + half;
    return g;
  };
  const ColliderShape kinds[] = {ColliderShape::Box, ColliderShape::Sphere, ColliderShape::Capsule};
  for (ColliderShape ka : kinds)
    for (ColliderShape kb : kinds) {
      // Takes each unordered pair once, since the swapped call below covers the other order. That
      // leaves five of the six pairs, with box against box excluded.
      if (kb < ka || (ka == ColliderShape::Box && kb == ColliderShape::Box)) continue;
      int touching = 0, boundary = 0;
      constexpr int kCases = 400;
      for (int i = 0; i < kCases; ++i) {
        const ColliderGeometry a = shapeOf(ka, Vec3::zero);
        const Vector3 offset(next(-1.6f, 1.6f), next(-1.6f, 1.6f), next(-1.6f, 1.6f));
        const ColliderGeometry b = shapeOf(kb, offset);
        const bool exact = ShapesTouch(a, b);
        EXPECT_EQ(ShapesTouch(b, a), exact);
        if (exact) ++touching;
        if (bulletTouch(a, b) == exact) continue;
        ColliderGeometry nearer = b, farther = b;
        // A tenth of a millimetre along the line between the centres; the first shape sits at the
        // origin, so subtracting it brings the second closer.
        const Vector3 nudge = Normalized(offset) * 1e-4f;
        for (ColliderGeometry* g : {&nearer, &farther}) {
          const Vector3 d = g == &nearer ? -nudge : nudge;
          // Centre and both axis ends must shift together, or a capsule would stay put while its
          // centre moved.
          g->center += d, g->pointA += d, g->pointB += d;
        }
        // A true boundary case touches when nudged closer and is clear when nudged away; equal
        // answers mean the two tests really disagree.
        EXPECT_NE(ShapesTouch(a, nearer), ShapesTouch(a, farther))
            << "shapes " << static_cast<int>(ka) << " and " << static_cast<int>(kb) << ", case " << i;
        ++boundary;
      }
      // Of 400 cases, more than 40 and fewer than 320 must touch, so a test that gave one constant
      // answer could not pass; at most two may need the boundary allowance.
      EXPECT_GT(touching, kCases / 10);
      EXPECT_LT(touching, kCases * 4 / 5);
      EXPECT_LE(boundary, 2);
    }
}

}  // namespace
}  // namespace rr::test
