// Lifecycle corner cases: callbacks that destroy, deactivate, add or schedule while the engine
// is in the middle of delivering another callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace rr {
namespace {

// Shared by the probes of all tests in this file. LifecycleEdgeTest empties it before each test;
// entries read label.Callback, in the order the callbacks began.
std::vector<std::string> log;

// Records every callback and runs an optional hook from each one.
class Probe : public Behaviour {
 public:
  std::string label = "p";
  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }

 private:
  // Writes the entry before running the hook, so callbacks set off inside the hook appear after
  // the one that caused them. An empty hook is skipped.
  void Note(const char* what, const std::function<void(Probe&)>& hook) {
    log.push_back(label + "." + what);
    if (hook) hook(*this);
  }
};

// A probe whose hooks are set before its Awake runs.
Probe* AddProbe(GameObject* g, std::string label, const std::function<void(Probe&)>& configure) {
  // While the scope is open the new component's Awake waits, which leaves time to set the label
  // and hooks. The scope closes on return, so on an active object Awake has already run, hook
  // included, when the caller gets the pointer.
  World::BuildScope scope(World::Current());
  auto* p = g->AddComponent<Probe>();
  p->label = std::move(label);
  configure(*p);
  return p;
}

int CountOf(const std::string& entry) { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

class LifecycleEdgeTest : public ::testing::Test {
 protected:
  void SetUp() override { log.clear(); }
  World world;
};

TEST_F(LifecycleEdgeTest, DestroyingItsOwnObjectFromEachCallbackEndsItOnce) {
  for (const char* where : {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(where);
    log.clear();
    GameObject* g = GameObject::Create("self");
    auto kill = [](Probe& p) { Destroy(p.gameObject()); };
    Probe* p = AddProbe(g, "p", [&](Probe& q) {
      const std::string w = where;
      if (w == "Awake") q.onAwake = kill;
      if (w == "OnEnable") q.onEnable = kill;
      if (w == "Start") q.onStart = kill;
      if (w == "Update") q.onUpdate = kill;
      if (w == "OnDisable") q.onDisable = kill;
      if (w == "OnDestroy") q.onDestroy = kill;
    });
    // In the Awake case the object has already asked for its own destruction by now, but p is
    // still valid, because destruction waits for a tick.
    Ref<Probe> handle(p);
    const std::string w = where;
    // Nothing else in this test sets off these two callbacks, so an outside Destroy has to begin
    // the teardown; the hook then asks for the same object a second time.
    if (w == "OnDisable" || w == "OnDestroy") Destroy(g);
    for (int i = 0; i < 3; ++i) world.Tick(0.02f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(CountOf("p.OnDisable"), 1);
    EXPECT_EQ(CountOf("p.OnDestroy"), 1);
    EXPECT_EQ(log.back(), "p.OnDestroy");
  }
}

TEST_F(LifecycleEdgeTest, ParentAndChildDestroyedInTheSameFrameInEitherOrder) {
  for (bool childFirst : {false, true}) {
    log.clear();
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    AddProbe(parent, "parent", [](Probe&) {});
    AddProbe(child, "child", [](Probe&) {});
    Ref<GameObject> p(parent), c(child);
    if (childFirst) Destroy(child);
    Destroy(parent);
    // Either way the child is named twice, once by itself and once through its parent, and must
    // still get one OnDestroy.
    if (!childFirst) Destroy(child);
    world.Tick(0.02f);
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    EXPECT_EQ(CountOf("parent.OnDestroy"), 1);
    EXPECT_EQ(CountOf("child.OnDestroy"), 1);
  }
}

TEST_F(LifecycleEdgeTest, SetActiveInsideCallbacksLeavesAConsistentState) {
  // Deactivating itself from OnEnable: OnDisable follows, no Start, no Update.
  GameObject* g = GameObject::Create("flip");
  Probe* p = AddProbe(g, "p", [](Probe& q) { q.onEnable = [](Probe& r) { r.gameObject()->SetActive(false); }; });
  world.Tick(0.02f);
  EXPECT_FALSE(g->activeInHierarchy());
  EXPECT_FALSE(p->isActiveAndEnabled());
  // The exact list shows that no Start or Update slipped in during the tick, although the object
  // was active when Awake ran.
  EXPECT_EQ(log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));

  // Reactivating from OnDisable while the parent goes inactive changes nothing for the child.
  log.clear();
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  // The child's own flag is already true, as only the parent was switched off, so the hook's
  // SetActive(true) cannot make it active in the hierarchy.
  AddProbe(child, "c", [](Probe& q) { q.onDisable = [](Probe& r) { r.gameObject()->SetActive(true); }; });
  world.Tick(0.02f);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  world.Tick(0.02f);
  EXPECT_EQ(CountOf("c.OnDisable"), 1);
  EXPECT_EQ(CountOf("c.OnEnable"), 1);
}

TEST_F(LifecycleEdgeTest, AddComponentInsideAwakeWakesTheNewOneAtOnce) {
  GameObject* g = GameObject::Create("host");
  Probe* inner = nullptr;
  AddProbe(g, "outer", [&](Probe& q) {
    // AddProbe opens a scope of its own inside the outer Awake, and inner is set before the outer
    // AddProbe returns, as the assertion before the first tick requires.
    q.onAwake = [&](Probe& r) { inner = AddProbe(r.gameObject(), "inner", [](Probe&) {}); };
  });
  ASSERT_NE(inner, nullptr);
  world.Tick(0.02f);
  EXPECT_EQ(CountOf("inner.Awake"), 1);
  EXPECT_EQ(CountOf("inner.OnEnable"), 1);
  EXPECT_EQ(CountOf("inner.Start"), 1);
  EXPECT_EQ(CountOf("inner.Update"), 1);
}

TEST_F(LifecycleEdgeTest, ComponentsAndChildrenAddedToAnObjectBeingDestroyedGoWithIt) {
  GameObject* g = GameObject::Create("doomed");
  Ref<Probe> late;
  Ref<GameObject> lateChild;
  AddProbe(g, "p", [&](Probe& q) {
    // Both additions are made from inside the teardown, when the object's fate is settled. late
    // and lateChild are held by Ref so that their loss can be seen without touching freed memory.
    q.onDisable = [&](Probe& r) { late = r.gameObject()->AddComponent<Probe>(); };
    q.onDestroy = [&](Probe& r) { lateChild = GameObject::Create("late child", r.transform()); };
  });
  world.Tick(0.02f);
  Destroy(g);
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_FALSE(late);
  // A child made under an object in its OnDestroy must not outlive its parent.
  EXPECT_FALSE(lateChild);
  for (const auto& o : world.objects()) {
    if (Transform* parent = o->transform()->parent()) {
      EXPECT_NE(parent->gameObject(), nullptr);
    }
  }
}

TEST_F(LifecycleEdgeTest, InvokeAndSequencesStartedWhileBeingDestroyedNeverRun) {
  int invoked = 0;
  int stepped = 0;
  // A coroutine made from a capturing lambda reaches its captures through the closure, so seq has
  // to outlive each sequence started from it.
  auto seq = [&]() -> Coroutine {
    co_await NextFrame();
    ++stepped;
  };
  GameObject* g = GameObject::Create("g");
  AddProbe(g, "p", [&](Probe& q) {
    // With a delay of 0 the call would fire on the next update if it were accepted, so the three
    // ticks below leave it ample room to show.
    q.onDisable = [&](Probe& r) { r.Invoke("late", [&] { ++invoked; }, 0); };
    q.onDestroy = [&](Probe& r) {
      r.Invoke("later", [&] { ++invoked; }, 0);
      r.StartCoroutine(seq());
    };
  });
  // Destroying only the component keeps its object active, so the sequence may start.
  GameObject* h = GameObject::Create("h");
  Probe* hp = AddProbe(h, "hp", [&](Probe& q) {
    q.onDestroy = [&](Probe& r) {
      r.Invoke("late", [&] { ++invoked; }, 0);
      r.StartCoroutine(seq());
    };
  });
  world.Tick(0.02f);
  LogCapture capture;
  Destroy(g);
  Destroy(hp);
  for (int i = 0; i < 3; ++i) world.Tick(0.02f);
  EXPECT_EQ(invoked, 0);
  EXPECT_EQ(stepped, 0);
}

TEST_F(LifecycleEdgeTest, DestroyedComponentInsideLiveObjectLeavesTheRestRunning) {
  GameObject* g = GameObject::Create("g");
  Probe* a = AddProbe(g, "a", [](Probe&) {});
  AddProbe(g, "b", [](Probe&) {});
  world.Tick(0.02f);
  Destroy(a);
  Destroy(a);  // twice is harmless
  world.Tick(0.02f);
  log.clear();
  world.Tick(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"b.Update"}));
  EXPECT_EQ(g->GetComponents<Probe>().size(), 1u);
}

// --- sequences and schedules -----------------------------------------------------------------

class Runner : public Behaviour {};

class SequenceEdgeTest : public ::testing::Test {
 protected:
  // Declaration order matters: the world must exist before host is created in it, and host before
  // runner is added.
  World world;
  GameObject* host = GameObject::Create("host");
  Runner* runner = host->AddComponent<Runner>();
};

TEST_F(SequenceEdgeTest, StopAllCoroutinesFromInsideASequenceEndsItAtItsNextWait) {
  std::vector<std::string> steps;
  auto other = [&]() -> Coroutine {
    for (;;) {
      steps.push_back("other");
      co_await NextFrame();
    }
  };
  auto stopper = [&]() -> Coroutine {
    co_await NextFrame();
    runner->StopAllCoroutines();
    steps.push_back("after stop");  // runs: the stop takes effect at the next wait
    co_await NextFrame();
    steps.push_back("never");
  };
  runner->StartCoroutine(other());
  // In the tick where the stopper resumes, other goes first, as it was started first, and adds its
  // second entry; then the stopper ends both.
  runner->StartCoroutine(stopper());
  for (int i = 0; i < 4; ++i) world.Tick(0.02f);
  EXPECT_EQ(steps, (std::vector<std::string>{"other", "other", "after stop"}));
  EXPECT_EQ(world.coroutines().RunningCount(), 0u);

  // A sequence started after the stop in the same step runs on.
  steps.clear();
  auto restart = [&]() -> Coroutine {
    runner->StopAllCoroutines();
    runner->StartCoroutine(other());
    co_await NextFrame();
    steps.push_back("never");
  };
  runner->StartCoroutine(restart());
  world.Tick(0.02f);
  // One entry comes at once inside StartCoroutine, which runs a sequence up to its first wait, and
  // one from the tick.
  EXPECT_EQ(steps, (std::vector<std::string>{"other", "other"}));
}

TEST_F(SequenceEdgeTest, WaitForSecondsFollowsTimeScaleChangesMidWait) {
  int done = 0;
  auto seq = [&]() -> Coroutine {
    co_await WaitForSeconds(1.0f);
    ++done;
  };
  runner->StartCoroutine(seq());
  for (int i = 0; i < 5; ++i) world.Tick(0.1f);  // 0.5 s of scaled time
  Time::SetTimeScale(0.5f);
  for (int i = 0; i < 9; ++i) world.Tick(0.1f);  // 0.45 s more: 0.95
  EXPECT_EQ(done, 0);
  world.Tick(0.1f);  // 1.0
  EXPECT_EQ(done, 1);
  Time::SetTimeScale(1);

  // The per-frame cap applies to scaled time, so one long hitch counts as a third of a second.
  done = 0;
  runner->StartCoroutine(seq());
  // Three capped frames of a third of a second make up the 1 s wait, where uncapped the first
  // would have ended it.
  world.Tick(5.0f);
  EXPECT_EQ(done, 0);
  world.Tick(5.0f);
  world.Tick(5.0f);
  EXPECT_EQ(done, 1);
}

TEST_F(SequenceEdgeTest, InvokeFromOnDestroyOfAnotherObjectStillRuns) {
  int calls = 0;
  GameObject* g = GameObject::Create("g");
  // The schedule belongs to runner, the component it is made on, so the end of the object whose
  // callback made it does not cancel it.
  AddProbe(g, "p", [&](Probe& q) { q.onDestroy = [&](Probe&) { runner->Invoke("x", [&] { ++calls; }, 0.05f); }; });
  world.Tick(0.02f);
  Destroy(g);
  world.Tick(0.02f);
  EXPECT_TRUE(runner->IsInvoking("x"));
  for (int i = 0; i < 4; ++i) world.Tick(0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(SequenceEdgeTest, PersistentSequencesAndSchedulesRunThroughSceneLoads) {
  // Scenes are registered through static calls, not on this world, so the registry is emptied
  // before and after use to keep scenes from leaking between tests.
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "A", [] { GameObject::Create("a object"); });
  SceneManager::Register(1, "B", [] { GameObject::Create("b object"); });
  // Without this the first load would destroy host, and its sequence and schedule with it.
  DontDestroyOnLoad(host);
  int ticks = 0, invoked = 0;
  auto seq = [&]() -> Coroutine {
    for (;;) {
      co_await WaitForSeconds(0.1f);
      ++ticks;
    }
  };
  runner->StartCoroutine(seq());
  runner->Invoke("later", [&] { ++invoked; }, 0.3f);
  SceneManager::LoadScene("A");
  world.Tick(0.05f);
  auto op = SceneManager::LoadSceneAsync("B");
  ASSERT_TRUE(op);
  for (int i = 0; i < 12; ++i) world.Tick(0.05f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "B");
  // Thirteen ticks of 0.05 s make 0.65 s: six waits of 0.1 s fit, and the 0.3 s call fires once.
  EXPECT_EQ(ticks, 6);
  EXPECT_EQ(invoked, 1);
  EXPECT_EQ(GameObject::Find("a object"), nullptr);
  EXPECT_NE(GameObject::Find("b object"), nullptr);
  SceneManager::ClearRegistry();
}

TEST_F(SequenceEdgeTest, AsyncLoadHeldStaysBelowDoneAndActivatesTheFrameAfterItIsAllowed) {
  SceneManager::ClearRegistry();
  int built = 0;
  SceneManager::Register(3, "Held", [&] { ++built; });
  auto op = SceneManager::LoadSceneAsync(3);
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  Time::SetTimeScale(0);  // loading runs on real time
  // Three seconds of real time with activation held: progress must stop at 0.9 and the builder
  // must not run.
  for (int i = 0; i < 60; ++i) world.Tick(0.05f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(built, 0);
  op->allowSceneActivation = true;
  world.Tick(0.05f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(built, 1);
  Time::SetTimeScale(1);
  SceneManager::ClearRegistry();
}

TEST_F(SequenceEdgeTest, AWaitUntilPredicateMayStopItsOwnSequence) {
  int after = 0;
  std::vector<int> seen;
  std::vector<int> marker{7, 8, 9};
  // marker is captured by copy, so it lives inside the closure. The predicate stops the very
  // sequence that is waiting on it while it is still running; reading marker afterwards needs the
  // closure kept alive until it returns.
  std::function<bool()> stopsItsOwnSequence = [this, &seen, marker] {
    runner->StopAllCoroutines();
    seen = marker;  // the predicate's own captures are still there after the stop
    return true;
  };
  auto seq = [&]() -> Coroutine {
    co_await WaitUntil(stopsItsOwnSequence);
    ++after;
  };
  runner->StartCoroutine(seq());
  world.Tick(0.02f);
  world.Tick(0.02f);
  EXPECT_EQ(seen, (std::vector<int>{7, 8, 9}));
  // The predicate returned true, but its sequence had been stopped and must not resume.
  EXPECT_EQ(after, 0);
  EXPECT_EQ(world.coroutines().RunningCount(), 0u);
}

TEST_F(SequenceEdgeTest, AbsurdTimeScalesAreBoundedSoAFrameEnds) {
  for (float scale : {std::numeric_limits<float>::infinity(), 1e30f}) {
    Time::SetTimeScale(scale);
    EXPECT_TRUE(std::isfinite(Time::timeScale()));
    EXPECT_LE(Time::timeScale(), 100.0f);
    world.Tick(0.02f);  // returns: the fixed-step loop has a finite amount of time to catch up
  }
  Time::SetTimeScale(1);
  EXPECT_TRUE(std::isfinite(world.time().time));
}

TEST_F(LifecycleEdgeTest, SceneActivatedInsideAnOpenBuildScopeLeavesNoDanglingWakeUps) {
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "Fresh", [] { GameObject::Create("fresh"); });
  {
    World::BuildScope scope(world);
    GameObject* g = GameObject::Create("built before the load");
    g->AddComponent<Probe>();
    // Activate swaps scenes at once, inside the scope. The scope still has g's component queued
    // for its Awake, and closing it must skip that entry.
    world.scenes().Activate(0);  // unloads g, whose component still waits for its Awake
  }
  world.Tick(0.02f);
  EXPECT_EQ(GameObject::Find("built before the load"), nullptr);
  EXPECT_NE(GameObject::Find("fresh"), nullptr);
  EXPECT_EQ(CountOf("p.Awake"), 0);
  SceneManager::ClearRegistry();
}

TEST_F(LifecycleEdgeTest, AChildMovedElsewhereWhileItsParentIsDestroyedLeavesNoStaleChild) {
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  AddProbe(parent, "parent", [&](Probe& q) {
    // SetParent runs halfway through the parent's teardown. The test leaves open whether the child
    // survives; it requires that keeper lists no child that is gone.
    q.onDestroy = [&](Probe&) { child->transform()->SetParent(keeper->transform()); };
  });
  world.Tick(0.02f);
  Destroy(parent);
  world.Tick(0.02f);
  for (Transform* t : keeper->transform()->children()) {
    ASSERT_NE(t->gameObject(), nullptr);
    EXPECT_EQ(t->parent(), keeper->transform());
  }
  world.Tick(0.02f);
}

TEST_F(LifecycleEdgeTest, ObjectsSpawnedFromOnDestroyDuringASceneUnloadDoNotLeakIntoTheNextScene) {
  SceneManager::ClearRegistry();
  SceneManager::Register(0, "Old", [] {
    AddProbe(GameObject::Create("spawner"), "spawner", [](Probe& q) {
      // Runs while the old scene is being unloaded, so the object it makes comes from neither
      // scene's builder and has to go with the old scene.
      q.onDestroy = [](Probe&) { GameObject::Create("leftover effect"); };
    });
  });
  SceneManager::Register(1, "New", [] { GameObject::Create("new object"); });
  SceneManager::LoadScene(0);
  // By the end of this tick Old is up; the next load unloads it, which is what sets off the
  // spawner's OnDestroy.
  world.Tick(0.02f);
  SceneManager::LoadScene(1);
  world.Tick(0.02f);
  EXPECT_EQ(CountOf("spawner.OnDestroy"), 1);
  EXPECT_NE(GameObject::Find("new object"), nullptr);
  EXPECT_EQ(GameObject::Find("leftover effect"), nullptr);
  SceneManager::ClearRegistry();
}

}  // namespace
}  // namespace rr
