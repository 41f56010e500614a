/*
 * Exercises the object model: activation through a hierarchy, deferred destruction, handles that
 * empty when their target dies, transform parenting and change counts. Further tests cover layer
 * names and masks, the seeded random generator, and systems created while a world is ticking. The
 * object tests build a small hierarchy, change it, tick the fixture's World where the effect is
 * deferred, then compare the callback log or the handles. Named writes that log, which the fixture
 * empties before each test.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/layer_mask.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace rr {
namespace {

// The unnamed namespace gives this internal linkage, so another test source can have its own list
// of the same name.
std::vector<std::string> calls;

class Named : public Behaviour {
 public:
  std::string label;
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// Unrelated to Behaviour by inheritance, so a lookup or handle typed on it cannot lean on a common
// base class.
struct IThing {
  virtual ~IThing() = default;
  virtual int Value() const = 0;
};

class Thing : public Behaviour, public IThing {
 public:
  int Value() const override { return 7; }
};

// Adds a Named whose label is already in place when Awake logs it. The scope closes as the
// function returns, after the label is assigned; without it the first entries would read ".Awake"
// and ".OnEnable". On an inactive object Awake stays pending even after the scope closes.
Named* AddNamed(GameObject* g, std::string label) {
  World::BuildScope scope(g->world());
  auto* n = g->AddComponent<Named>();
  n->label = std::move(label);
  return n;
}

class ObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  World world;
};

TEST_F(ObjectTest, ActivationCascadesThroughChildrenAndDefersAwakeOfInactiveOnes) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  parent->SetActive(false);
  AddNamed(child, "c");
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  calls.clear();
  // This clears the child's own flag and logs the single OnDisable. Toggling the parent afterwards
  // logs nothing, because the child was already disabled and its own flag still keeps it off when
  // the parent returns.
  child->SetActive(false);
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(ObjectTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  GameObject* g = GameObject::Create("g");
  AddNamed(g, "g");
  calls.clear();
  // The flag of g itself is never touched; it goes inactive only because its new parent is, and
  // that alone has to trigger OnDisable.
  g->transform()->SetParent(hidden->transform());
  EXPECT_EQ(calls, (std::vector<std::string>{"g.OnDisable"}));
}

TEST_F(ObjectTest, DestroyIsDeferredHonoursDelayAndReachesChildren) {
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child", root->transform());
  AddNamed(root, "r");
  AddNamed(child, "c");
  calls.clear();
  Ref<GameObject> rootRef(root), childRef(child);
  // The two ticks of 0.25 add up to 0.5 exactly in binary floating point, so the second one
  // reaches the delay without a rounding margin.
  Destroy(root, 0.5f);
  world.Tick(0.25f);
  EXPECT_TRUE(rootRef);
  world.Tick(0.25f);
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(childRef);
  // Both objects are disabled before either is destroyed, parent first in each pass, so an
  // OnDestroy here never runs while the other object is still enabled.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "c.OnDisable", "r.OnDestroy", "c.OnDestroy"}));
}

TEST_F(ObjectTest, NegativeDelayDestroysAtFrameEndWithOneWarning) {
  GameObject* g = GameObject::Create("g");
  Ref<GameObject> ref(g);
  LogCapture log;
  Destroy(g, -3.0f);
  // Counted before the tick: the warning comes from the Destroy call itself, while the object goes
  // only when the frame ends.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  world.Tick(0.01f);
  EXPECT_FALSE(ref);
}

TEST_F(ObjectTest, DestroyingAComponentKeepsItsObject) {
  GameObject* g = GameObject::Create("g");
  Named* n = AddNamed(g, "n");
  Ref<Named> ref(n);
  Destroy(n);
  world.Tick(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(g->GetComponent<Named>(), nullptr);
  EXPECT_EQ(g->transform()->gameObject(), g);
}

TEST_F(ObjectTest, HandlesAndLookupsWorkThroughInterfaces) {
  GameObject* g = GameObject::Create("g");
  g->AddComponent<Thing>();
  Ref<IThing> thing(g->GetComponent<IThing>());
  ASSERT_TRUE(thing);
  EXPECT_EQ(thing->Value(), 7);
  EXPECT_EQ(FindObjectOfType<Thing>(), g->GetComponent<Thing>());
  Destroy(g);
  world.Tick(0.01f);
  EXPECT_FALSE(thing);
  EXPECT_EQ(thing.get(), nullptr);
}

#ifndef NDEBUG
// Reading through an empty handle is a bug in the caller; a debug build stops at it instead of
// running on with a null reference.
TEST_F(ObjectTest, DereferencingAnEmptyHandleStopsADebugBuild) {
  // In this style the death test's child process runs the test binary anew instead of continuing
  // from a bare fork, which matters if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GameObject* g = GameObject::Create("g");
  Ref<GameObject> handle(g);
  EXPECT_EQ(&*handle, g);
  Destroy(g);
  world.Tick(0.01f);
  EXPECT_DEATH((void)*handle, "dereferenced while empty");
}
#endif

TEST_F(ObjectTest, TransformHierarchyKeepsWorldPoseOnReparent) {
  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition({10, 0, 0});
  a->transform()->SetRotation(Euler(0, 90, 0));
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition({10, 0, 5});
  // Reparenting keeps the world pose by default, so the local position is recomputed. The offset
  // from a is (0, 0, 5) in world space; with a turned 90 degrees its local +x points along world
  // -z, which gives local x = -5.
  b->transform()->SetParent(a->transform());
  EXPECT_NEAR(b->transform()->position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(b->transform()->localPosition().x, -5.0f, 1e-4f);  // +z turned 90 degrees right is +x
  EXPECT_NEAR(a->transform()->forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(a->transform()->Find("b"), b->transform());
  // Passing false keeps the local values instead of the world pose, so the local x of -5 is now
  // read as a world position.
  b->transform()->SetParent(nullptr, false);
  EXPECT_NEAR(b->transform()->position().x, -5.0f, 1e-4f);
}

// A change counts on the transform it is made to; a descendant's count adds its ancestors' up,
// so it grows with every change above it, and keeps growing when it moves under a parent that
// has counted fewer changes than the old one.
TEST_F(ObjectTest, ChangeCountsGrowWithEveryChangeToTheTransformOrAnAncestor) {
  GameObject* busy = GameObject::Create("busy");
  GameObject* quiet = GameObject::Create("quiet");
  Transform* child = GameObject::Create("child", busy->transform())->transform();
  Transform* leaf = GameObject::Create("leaf", child)->transform();
  EXPECT_TRUE(leaf->hasChanged());  // from the start
  leaf->ClearHasChanged();
  EXPECT_FALSE(leaf->hasChanged());
  std::uint64_t seen = leaf->changeCount();
  // Setting busy repeatedly puts its count ahead of quiet's. A plain sum over the current
  // ancestors would then fall when child moves from busy to quiet, which the loop below rules out.
  for (int i = 0; i < 5; ++i) busy->transform()->SetPosition({static_cast<float>(i), 0, 0});
  EXPECT_GT(leaf->changeCount(), seen);
  EXPECT_TRUE(leaf->hasChanged());
  const std::uint64_t all = Transform::changeCountAll();
  // The cast gives the braced list a single element type; a bare nullptr among Transform pointers
  // would not deduce.
  for (Transform* parent : {quiet->transform(), static_cast<Transform*>(nullptr), busy->transform()}) {
    SCOPED_TRACE(parent ? parent->gameObject()->name : "no parent");
    const std::uint64_t childSeen = child->changeCount();
    seen = leaf->changeCount();
    leaf->ClearHasChanged();
    child->SetParent(parent, false);
    EXPECT_GT(child->changeCount(), childSeen);
    EXPECT_GT(leaf->changeCount(), seen);
    EXPECT_TRUE(leaf->hasChanged());
  }
  // The loop reparents three times. Each move also changes what leaf reports, yet adds only one to
  // the global count.
  EXPECT_EQ(Transform::changeCountAll(), all + 3);  // one a change, however many descendants
}

TEST(LayerMaskTest, NamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_GE(LayerMask::NameToLayer("Player"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
  // Default is layer 0, so its bit is 1 << 0 = 1. The unknown name adds no bit, rather than
  // shifting by the -1 that NameToLayer returns for it.
  EXPECT_EQ(LayerMask::GetMask({"Default", "NoSuchLayer"}), 1u);
  int ground = LayerMask::NameToLayer("Ground");
  EXPECT_EQ(LayerMask::LayerToName(ground), "Ground");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
}

TEST(RandomTest, RangesAndReproducibility) {
  Random::InitState(42);
  std::vector<int> first;
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    // The integer range leaves out its upper bound, so the results are 3, 4 or 5. The float
    // overload below may return its upper bound, hence the LE check there.
    int v = Random::Range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    sawMin |= v == 3;
    first.push_back(v);
    float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    ASSERT_LE(Magnitude(Random::insideUnitCircle()), 1.0f + 1e-6f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed range, like an empty one, yields its first argument.
  EXPECT_EQ(Random::Range(5, 2), 5);
  Random::InitState(42);
  // The draws share one generator, so the replay must repeat the four calls of the first loop in
  // the same order. Leaving out one whose result is unused would shift the next integer.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(Random::Range(3, 6), first[static_cast<std::size_t>(i)]);
    Random::Range(-1.0f, 1.0f);
    Random::value();
    Random::insideUnitCircle();
  }
  // With value fixed at 1 the largest channel is 1 whatever hue is drawn, so the check needs no
  // particular seed.
  Color c = Random::ColorHSV(0, 1, 1, 1, 1, 1);
  EXPECT_FLOAT_EQ(std::max({c.r, c.g, c.b}), 1.0f);
}

// A helper that takes several draws takes them in the order its parameters are written, on any
// compiler: runs must give the same dumps whoever built them.
TEST(Random, CompositeDrawsComeInParameterOrder) {
  Random::InitState(9);
  // Declarators in one declaration are initialised left to right, so h, s, v and a are the first
  // four draws in that order. As arguments of a single call their order would be unspecified.
  const float h = Random::value(), s = Random::value(), v = Random::value(), a = Random::value();
  Random::InitState(9);
  // Ranges of 0 to 1 leave the raw draws unscaled, so they can be compared with the values taken
  // above.
  const Color c = Random::ColorHSV(0, 1, 0, 1, 0, 1, 0, 1);
  const Color want = Color::HSVToRGB(h, s, v);
  EXPECT_FLOAT_EQ(c.r, want.r);
  EXPECT_FLOAT_EQ(c.g, want.g);
  EXPECT_FLOAT_EQ(c.b, want.b);
  EXPECT_FLOAT_EQ(c.a, a);

  Random::InitState(9);
  const float x = Random::Range(0.0f, 360.0f), y = Random::Range(0.0f, 360.0f), z = Random::Range(0.0f, 360.0f);
  Random::InitState(9);
  const Quaternion q = Random::rotation(), wantQ = Euler(x, y, z);
  EXPECT_FLOAT_EQ(q.x, wantQ.x);
  EXPECT_FLOAT_EQ(q.w, wantQ.w);

  Random::InitState(9);
  const Vector3 direction = Random::onUnitSphere();
  // Volume grows with the cube of the radius, so the cube root spreads points evenly through the
  // ball: a draw of 0.125 gives radius 0.5, and that inner ball holds one eighth of the volume.
  // The direction has to be drawn first.
  const float radius = std::cbrt(Random::value());
  Random::InitState(9);
  const Vector3 p = Random::insideUnitSphere();
  EXPECT_FLOAT_EQ(p.x, direction.x * radius);
  EXPECT_FLOAT_EQ(p.z, direction.z * radius);
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

int madeDuringPhase = 0;

class LateSystem : public WorldSystem {
 public:
  // Counting in the constructor measures how often the system is built, not how often it is asked
  // for.
  explicit LateSystem(World&) { ++madeDuringPhase; }
};

class FirstSystem : public WorldSystem {
 public:
  explicit FirstSystem(World& w) : world_(w) {}
  // Asks for another system while the world is in the middle of its input phase, so the set of
  // systems grows during the phase. Later ticks ask again and must get the existing one.
  void OnInput() override { world_.System<LateSystem>(); }
  World& world_;
};

TEST(WorldSystemTest, ASystemMadeDuringAPhaseJoinsSafely) {
  World world;
  world.MakeCurrent();
  world.System<FirstSystem>();
  for (int i = 0; i < 3; ++i) world.Tick(0.02f);
  EXPECT_EQ(madeDuringPhase, 1);
}

}  // namespace
}  // namespace rr
