/*
 * Checks when a Behaviour's callbacks run as its object is created, ticked, switched off and on,
 * and destroyed. Recorder appends its tag and the callback's name to the shared list, and a test
 * clears that list between phases so that a comparison sees one phase only. Adding a component or
 * switching an object runs callbacks inside the call, while frame callbacks and destruction wait
 * for World::Tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"

namespace rr {
namespace {

std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  // Awake reads this, so a value assigned after AddComponent returns is too late unless a
  // BuildScope holds Awake back.
  std::string tag_ = "r";
  void Awake() override { calls.push_back(tag_ + ".Awake"); }
  void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
  void Start() override { calls.push_back(tag_ + ".Start"); }
  void Update() override { calls.push_back(tag_ + ".Update"); }
  void LateUpdate() override { calls.push_back(tag_ + ".LateUpdate"); }
  void FixedUpdate() override { calls.push_back(tag_ + ".FixedUpdate"); }
  void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }
};

class OnlyUpdate : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  World world;
};

TEST_F(LifecycleTest, CallbackOrderThroughCreateFrameDeactivateAndDestroy) {
  GameObject* g = GameObject::Create("a");
  auto* r = g->AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  world.Tick(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  calls.clear();
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
  calls.clear();
  Ref<Recorder> handle(r);
  Destroy(g);
  EXPECT_TRUE(handle);  // deferred: still usable this frame
  world.Tick(0.02f);
  EXPECT_FALSE(handle);
  // The tick also logs ordinary frame callbacks ahead of these two, so only the tail of the list
  // is compared.
  EXPECT_EQ(calls.back(), "r.OnDestroy");
  EXPECT_EQ(calls[calls.size() - 2], "r.OnDisable");
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilBuilderSetValues) {
  {
    World::BuildScope scope(world);
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->tag_ = "built";
    EXPECT_TRUE(calls.empty());
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"built.Awake", "built.OnEnable"}));
}

TEST_F(LifecycleTest, StartOnlyWhileEnabledAndBeforeFirstUpdate) {
  auto* r = GameObject::Create("a")->AddComponent<Recorder>();
  r->SetEnabled(false);
  calls.clear();
  world.Tick(0.01f);
  EXPECT_TRUE(calls.empty());
  r->SetEnabled(true);
  world.Tick(0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyComponentsThatDefineACallbackAreListed) {
  EXPECT_EQ(CallbacksOf<OnlyUpdate>(), kUpdate);
  auto* u = GameObject::Create("a")->AddComponent<OnlyUpdate>();
  world.Tick(0.01f);
  world.Tick(0.01f);
  EXPECT_EQ(u->updates, 2);
}

TEST_F(LifecycleTest, CoroutineWaitsScaledTimeAndStopsOnDeactivate) {
  GameObject* g = GameObject::Create("a");
  auto* b = g->AddComponent<OnlyUpdate>();
  int steps = 0;
  // The captures live in this lambda object, not in the coroutine's frame, so the lambda must
  // outlive the sequence it starts.
  auto seq = [&]() -> Coroutine {
    ++steps;
    co_await WaitForSeconds(0.1f);
    ++steps;
    co_await WaitForSeconds(0.1f);
    ++steps;
  };
  b->StartCoroutine(seq());
  EXPECT_EQ(steps, 1);
  // Six ticks of 0.02 make 0.12 s: enough to end the first 0.1 s wait, too little to end the
  // second.
  for (int i = 0; i < 6; ++i) world.Tick(0.02f);
  EXPECT_EQ(steps, 2);
  g->SetActive(false);
  g->SetActive(true);
  // These 0.4 s exceed what was left of the second wait, so a count still at 2 shows the sequence
  // was stopped, not paused.
  for (int i = 0; i < 20; ++i) world.Tick(0.02f);
  EXPECT_EQ(steps, 2);
}

TEST_F(LifecycleTest, PrefabInstantiateAwakesAfterBuild) {
  // The builder sets the tag before Awake reads it, which is why the log below says "p" and not
  // the default "r".
  Prefab p{"thing", [](GameObject& root) {
             auto* r = root.AddComponent<Recorder>();
             r->tag_ = "p";
             GameObject::Create("child", root.transform());
           }};
  GameObject* g = Instantiate(p, Vector3(1, 2, 3), Quat::identity);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->transform()->childCount(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  EXPECT_FLOAT_EQ(g->transform()->position().y, 2.0f);
}

}  // namespace
}  // namespace rr
