/*
 * Owns the objects and systems of a world and drives them one frame at a time through Tick, whose
 * phase order the rest relies on. A component joins its dispatch lists when attached, but its
 * entry becomes runnable only once it has been awoken, enabled and started. Destroying it nulls
 * the entry instead of erasing it, so a pass under way keeps its indexes, and Compact closes the
 * gaps at the end of the frame. Callbacks can create, move and disable objects in the middle of a
 * walk, which is why walks here go by index or over a copy and check state again after a call.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/scene_manager.h"

namespace rr {

World* World::current_ = nullptr;

// Takes the current slot only when it is empty, so a second world does not displace the first;
// MakeCurrent does that.
World::World() : coroutines_(time_), invokes_(time_), scenes_(std::make_unique<SceneLoader>(*this)) {
  if (!current_) current_ = this;
}

World::~World() {
  tearingDown_ = true;
  World* previous = current_;
  current_ = this;  // components' OnDestroy may use the static front doors
  coroutines_.StopEverything();
  DestroyAllObjects();
  invokes_.Clear();
  // The ordered list holds raw pointers into systems_, so it goes first. Systems are then
  // destroyed last added first, an order that clearing the vector would not promise.
  orderedSystems_.clear();
  while (!systems_.empty()) systems_.pop_back();
  // Puts back the world that was current before, or null if it was this one, so current_ is not
  // left pointing here.
  current_ = previous == this ? nullptr : previous;
}

World& World::Current() {
  if (!current_) {
    // A lazily made world keeps the static front doors safe to call from anywhere.
    static World fallback;
    // A World constructed after this finds current_ set and leaves it, so it needs MakeCurrent to
    // take over for good.
    current_ = &fallback;
  }
  return *current_;
}

World* World::CurrentOrNull() { return current_; }
void World::MakeCurrent() { current_ = this; }

// --- objects ---------------------------------------------------------------------------------

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject* g = owned.get();
  g->transform_->creationOrder_ = nextCreationOrder_++;
  objects_.push_back(std::move(owned));
  // Linked directly, not through SetParent: the new object keeps its local pose as it is and takes
  // the parent's active state without any callback.
  if (parent) {
    g->transform_->parent_ = parent;
    parent->children_.push_back(g->transform_);
    g->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    MarkHierarchyChanged();
  }
  return g;
}

std::vector<GameObject*> World::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& g : objects_)
    if (!g->transform_->parent_) roots.push_back(g.get());
  return roots;
}

void World::OnComponentAttached(Component* c, const ComponentCalls& calls) {
  c->creationOrder_ = nextCreationOrder_++;
  const ComponentCall perList[3] = {calls.update, calls.fixedUpdate, calls.lateUpdate};
  for (int i = 0; i < 3; ++i) {
    if (!perList[i]) continue;
    // The stored index lets RefreshRunnable and DropFromLists reach the entry without a search; a
    // negative slot means the component is not in that list. The entry starts as not runnable and
    // stays so until RunStarts.
    c->slots_[i] = static_cast<std::int32_t>(lists_[i].size());
    lists_[i].push_back({c, perList[i], false});
  }
  if (c->owner_->activeInHierarchy_) Activate(c);
}

void World::Activate(Component* c) {
  // Inside a build scope nothing wakes yet; EndBuild calls back here once the outermost scope
  // closes.
  if (buildDepth_ > 0) {
    pendingActivation_.push_back(c);
    return;
  }
  GameObject* g = c->owner_;
  if (c->destroyPending_ || !g->activeInHierarchy_) return;
  if (!c->awoken_) {
    // Set before the callback, as enabledCalled_ is below: an Awake that switches its own object
    // off and on re-enters Activate and must not be awoken twice.
    c->awoken_ = true;
    if (c->callbacks_ & kAwake) c->Awake();
    // Awake may have destroyed the component or deactivated its object, and then OnEnable must not
    // follow.
    if (c->destroyPending_ || !g->activeInHierarchy_) return;
  }
  if (c->enabled_ && !c->enabledCalled_) {
    c->enabledCalled_ = true;
    MarkHierarchyChanged();
    // On a first enable the entry stays idle, because started_ is still false; on a later one it
    // runs again from here without another Start.
    RefreshRunnable(c);
    if (c->callbacks_ & kOnEnable) c->OnEnable();
    // A component disabled and enabled again before its Start is still queued; the flag keeps it
    // from entering twice.
    if (!c->started_ && !c->inStartQueue_) {
      c->inStartQueue_ = true;
      startQueue_.push_back(c);
    }
  }
}

void World::Deactivate(Component* c) {
  // Pairs the callbacks: a component that was never enabled gets no OnDisable, and a second
  // Deactivate does nothing.
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  MarkHierarchyChanged();
  RefreshRunnable(c);
  if (c->callbacks_ & kOnDisable) c->OnDisable();
}

void World::EndBuild() {
  // Only the outermost scope activates, so everything built inside it exists before the first
  // Awake runs and can be found from there.
  if (--buildDepth_ > 0) return;
  // Activation may build more (an Awake that instantiates); those run at once.
  std::vector<Component*> batch;
  batch.swap(pendingActivation_);
  for (Component* c : batch)
    if (c) Activate(c);  // null: destroyed before its scope closed (a scene unloaded inside it)
}

// On an inactive object, enabling only records the flag, and Activate acts on it when the object
// becomes active. The transform ignores the call, since it cannot be disabled.
void World::SetComponentEnabled(Component* c, bool value) {
  if (c == c->owner_->transform_ || c->enabled_ == value) return;
  c->enabled_ = value;
  MarkHierarchyChanged();
  if (value) {
    if (c->owner_->activeInHierarchy_) Activate(c);
  } else {
    Deactivate(c);
  }
}

void World::SetObjectActive(GameObject* g, bool value) {
  if (g->activeSelf_ == value) return;
  g->activeSelf_ = value;
  Transform* parent = g->transform_->parent_;
  // Under an inactive parent only activeSelf_ changes: RefreshHierarchy finds the same result as
  // before and runs no callbacks.
  RefreshHierarchy(g, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void World::OnParentChanged(GameObject* g) {
  MarkHierarchyChanged();
  Transform* parent = g->transform_->parent_;
  RefreshHierarchy(g, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

// Works out the object's active state and, if it changed, tells its components and then its
// children. An unchanged object ends the walk there: when a parent is activated, a child with
// activeSelf_ false stays inactive and nothing below it is visited.
void World::RefreshHierarchy(GameObject* g, bool parentActive) {
  const bool active = parentActive && g->activeSelf_ && !g->destroyPending_;
  if (active == g->activeInHierarchy_) return;
  // Stored before any callback, so the loops below can notice when one has flipped this object
  // again; the nested call has then handled the rest and this one stops.
  g->activeInHierarchy_ = active;
  MarkHierarchyChanged();
  if (!active) coroutines_.StopAllOn(*g);
  // Callbacks may change the hierarchy: walk by index and copy the child list.
  for (std::size_t i = 0; i < g->components_.size(); ++i) {
    if (g->activeInHierarchy_ != active) return;
    Component* c = g->components_[i].get();
    if (active)
      Activate(c);
    else
      Deactivate(c);
  }
  // The copy is one of a list per depth of this walk, kept between walks.
  if (hierarchyDepth_ == hierarchySnapshots_.size()) hierarchySnapshots_.emplace_back();
  std::vector<Transform*>& children = hierarchySnapshots_[hierarchyDepth_];
  children.assign(g->transform_->children_.begin(), g->transform_->children_.end());
  ++hierarchyDepth_;
  for (Transform* child : children) {
    if (g->activeInHierarchy_ != active) break;
    // A callback may have moved the child to another parent, in which case OnParentChanged has
    // already given it that parent's state.
    if (child->parent_ == g->transform_) RefreshHierarchy(child->gameObject(), active);
  }
  --hierarchyDepth_;
}

void World::DontDestroyOnLoad(GameObject* g) {
  if (!g) return;
  if (g->transform_->parent_) {
    Debug::LogWarning("DontDestroyOnLoad only works for root objects.", g);
    return;
  }
  // DestroySceneObjects reads this flag on roots only, so everything under a persistent root stays
  // with it.
  g->persistent_ = true;
}

// --- destruction -----------------------------------------------------------------------------

namespace {
// NaN and infinity count as no delay too; an object with an infinite delay would never fall due.
float DestroyDelay(float delay, const Object* target) {
  if (std::isfinite(delay) && delay >= 0) return delay;
  Debug::LogWarning("Destroy: a negative delay counts as none.", target);
  return 0;
}
}  // namespace

// Only queues: the object lives on until a flush, normally at the end of the Tick. The delay runs
// on scaled time, so a time scale of 0 holds it back.
void World::Destroy(GameObject* g, float delay) {
  if (!g) return;
  pendingDestroys_.push_back({Ref<Object>(g), time_.time + DestroyDelay(delay, g)});
}

void World::Destroy(Component* c, float delay) {
  if (!c) return;
  if (c == c->owner_->transform_) {
    Debug::LogError("Destroy: a Transform cannot be destroyed on its own; destroy its object.", c);
    return;
  }
  pendingDestroys_.push_back({Ref<Object>(c), time_.time + DestroyDelay(delay, c)});
}

void World::FlushDestroys(bool all) {
  // A destroy's callbacks may ask for more destroys; those due now go in the same flush.
  for (int round = 0; round < 16 && !pendingDestroys_.empty(); ++round) {
    std::vector<PendingDestroy> due;
    // Due entries leave the queue before any is destroyed, since an OnDestroy may call Destroy and
    // grow pendingDestroys_. With no delay, a request made at time 5 is due in the flush of that
    // same frame. What is left after 16 rounds waits for the next flush.
    std::erase_if(pendingDestroys_, [&](const PendingDestroy& p) {
      if (!all && p.at > time_.time + 1e-6) return false;
      due.push_back(p);
      return true;
    });
    if (due.empty()) break;
    for (const PendingDestroy& p : due) {
      Object* o = p.target.get();
      if (auto* g = dynamic_cast<GameObject*>(o))
        DestroyNow(g);
      else if (auto* c = dynamic_cast<Component*>(o))
        DestroyNow(c);
    }
  }
}

void World::DestroyNow(GameObject* g) {
  // Two Destroy calls for one object, or one made for a child of a tree already going, end here.
  if (g->destroyPending_) return;
  // Disable the whole tree (OnDisable, sequences stop), then OnDestroy, then free it.
  g->destroyPending_ = true;
  // Runs before any OnDestroy, so each OnDisable in the tree still finds its neighbours
  // undestroyed.
  RefreshHierarchy(g, false);
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{g};
  while (!stack.empty()) {
    GameObject* x = stack.back();
    stack.pop_back();
    tree.push_back(x);
    x->destroyPending_ = true;
    // Pushed in reverse so that they pop in sibling order: the tree lists a parent before its
    // children, and callbacks follow that order.
    for (auto it = x->transform_->children_.rbegin(); it != x->transform_->children_.rend(); ++it)
      stack.push_back((*it)->gameObject());
  }
  for (std::size_t t = 0; t < tree.size(); ++t) {
    GameObject* x = tree[t];
    coroutines_.StopAllOn(*x);
    for (std::size_t i = 0; i < x->components_.size(); ++i) {
      Component* c = x->components_[i].get();
      c->destroyPending_ = true;
      Deactivate(c);
      // A component whose object was never active got no Awake, so it gets no OnDestroy either.
      if (c->awoken_ && (c->callbacks_ & kOnDestroy)) c->OnDestroy();
      invokes_.Cancel(c->id());
    }
    // Children made or parented under the tree by these callbacks go with it; left behind they
    // would point at a freed parent.
    if (t + 1 == tree.size())
      for (std::size_t k = 0; k < tree.size(); ++k)
        for (Transform* child : tree[k]->transform_->children_)
          if (!child->gameObject()->destroyPending_) {
            child->gameObject()->destroyPending_ = true;
            // Appending lengthens the outer loop, so the newcomers get the same callbacks, and
            // this check repeats after the last of them.
            tree.push_back(child->gameObject());
          }
  }
  // Unhook the tree from parents that stay: the root's, and any a callback moved a member under.
  for (GameObject* x : tree)
    if (Transform* parent = x->transform_->parent_; parent && !parent->gameObject()->destroyPending_) {
      std::erase(parent->children_, x->transform_);
      x->transform_->parent_ = nullptr;
    }
  // Done after the last callback, which could still have queued a component, and before the
  // objects are freed, so the lists keep no pointer to them.
  for (GameObject* x : tree)
    for (auto& c : x->components_) {
      DropFromLists(c.get());
    }
  needsCompaction_ = true;
  MarkHierarchyChanged();
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyPending_; });
}

void World::DestroyNow(Component* c) {
  // If the whole object is going, its own DestroyNow handles the component.
  if (c->destroyPending_ || c->owner_->destroyPending_) return;
  c->destroyPending_ = true;
  coroutines_.StopAll(c->id());
  Deactivate(c);
  if (c->awoken_ && (c->callbacks_ & kOnDestroy)) c->OnDestroy();
  invokes_.Cancel(c->id());
  DropFromLists(c);
  needsCompaction_ = true;
  MarkHierarchyChanged();
  auto& comps = c->owner_->components_;
  std::erase_if(comps, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void World::DestroySceneObjects() {
  // An OnDestroy may spawn objects (an effect, a pickup) into the scene that is going away;
  // they go with it rather than turn up in the next one.
  for (int round = 0; round < 16; ++round) {
    bool any = false;
    for (GameObject* root : RootObjects())
      if (!root->persistent_ && !root->destroyPending_) {
        DestroyNow(root);
        any = true;
      }
    // A round that finds nothing to destroy ends the loop; the limit of 16 stops an OnDestroy that
    // spawns a new object each time from going on forever.
    if (!any) break;
  }
  // Systems hear of it after the scene's objects are gone, not before.
  ForEachSystem([](WorldSystem* s) { s->OnSceneUnloaded(); });
}

void World::DestroyAllObjects() {
  for (GameObject* root : RootObjects())
    if (!root->destroyPending_) DestroyNow(root);
  pendingDestroys_.clear();
}

// Closes the gaps DropFromLists left and keeps the order. In a list of A, null, C, the entry for C
// moves from 2 to 1 and its slot is rewritten to match. It must not run during a Dispatch, which
// walks the same list by index.
void World::Compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  for (int i = 0; i < 3; ++i) {
    auto& list = lists_[i];
    std::size_t out = 0;
    for (std::size_t in = 0; in < list.size(); ++in) {
      if (!list[in].component) continue;
      list[in].component->slots_[i] = static_cast<std::int32_t>(out);
      list[out++] = list[in];
    }
    list.resize(out);
  }
  std::erase(startQueue_, nullptr);
}

// Derives the flag that Dispatch reads, so code that changes enabledCalled_ or started_ has to
// call this afterwards or the component keeps its old behaviour.
void World::RefreshRunnable(Component* c) {
  const bool runnable = c->enabledCalled_ && c->started_ && !c->destroyPending_;
  for (int i = 0; i < 3; ++i)
    if (c->slots_[i] >= 0) lists_[i][static_cast<std::size_t>(c->slots_[i])].runnable = runnable;
}

void World::DropFromLists(Component* c) {
  for (int i = 0; i < 3; ++i)
    if (c->slots_[i] >= 0) {
      // Nulled, not erased: a Dispatch may be walking this list, and the indexes held by other
      // components must stay right until Compact.
      lists_[i][static_cast<std::size_t>(c->slots_[i])] = {nullptr, nullptr, false};
      c->slots_[i] = -1;
    }
  if (c->inStartQueue_) std::replace(startQueue_.begin(), startQueue_.end(), c, static_cast<Component*>(nullptr));
  std::replace(pendingActivation_.begin(), pendingActivation_.end(), c, static_cast<Component*>(nullptr));
}

// --- systems ---------------------------------------------------------------------------------

void World::AddSystem(std::type_index type, std::unique_ptr<WorldSystem> s) {
  systems_.push_back({type, std::move(s)});
  // Rebuilt from systems_, which is in order of adding, and sorted stably, so systems with equal
  // PhaseOrder run in the order they were added.
  orderedSystems_.clear();
  for (auto& slot : systems_) orderedSystems_.push_back(slot.system.get());
  std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                   [](WorldSystem* a, WorldSystem* b) { return a->PhaseOrder() < b->PhaseOrder(); });
}

// --- the frame -------------------------------------------------------------------------------

template <class F>
void World::ForEachSystem(F&& call) {
  // A system made during a phase (the first Canvas built from a trigger callback, say) joins
  // from the next phase on; walking a snapshot keeps this one safe. The snapshot's storage is
  // reused, so this allocates nothing once warm.
  auto& snapshot = systemSnapshots_[systemSnapshotDepth_++ % 2];
  snapshot.assign(orderedSystems_.begin(), orderedSystems_.end());
  for (WorldSystem* s : snapshot) call(s);
  --systemSnapshotDepth_;
}

void World::Dispatch(ListIndex which) {
  // Components added during the pass wait for the next frame; removed ones read null. The
  // list may grow during a call, so nothing is held across one.
  auto& list = lists_[which];
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    const DispatchEntry e = list[i];
    // The flag is read when the entry's turn comes, so a component disabled earlier in this pass
    // is skipped.
    if (e.runnable) e.call(e.component);
  }
}

void World::RunStarts() {
  // Objects made inside Start also start before this frame's Update.
  for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
    startBatch_.clear();
    // Components enabled during a Start land in the emptied queue and run in the next round; any
    // left after 16 rounds wait for the next frame.
    startBatch_.swap(startQueue_);
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
      Component* c = startBatch_[i];
      if (!c) continue;
      c->inStartQueue_ = false;
      // One disabled since it was queued is dropped without a Start. Its queue flag is already
      // cleared, so the next Activate queues it again.
      if (c->started_ || !c->enabledCalled_ || c->destroyPending_) continue;
      c->started_ = true;
      RefreshRunnable(c);
      if (c->callbacks_ & kStart) c->Start();
    }
  }
}

void World::RunFixedSteps() {
  // Time left over carries into later frames: from an empty accumulator, 0.05 s at a step of 0.02
  // runs two steps and keeps 0.01. The small tolerance below lets a frame as long as the step fire
  // despite rounding.
  time_.fixedAccumulator += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  while (time_.fixedAccumulator + 1e-9 >= step) {
    time_.fixedAccumulator -= step;
    time_.fixedTime += step;
    // While this is set, Time::deltaTime and Time::time read the fixed values, for components and
    // systems alike.
    time_.inFixedStep = true;
    Dispatch(kFixedList);
    ForEachSystem([&](WorldSystem* s) { s->OnFixedStep(time_.fixedDeltaTime); });
    time_.inFixedStep = false;
  }
}

void World::Tick(float frameSeconds) {
  World* previous = current_;
  current_ = this;
  // A negative, NaN or infinite frame time counts as 0; the frame still runs and is counted.
  float unscaled = std::isfinite(frameSeconds) && frameSeconds > 0 ? frameSeconds : 0.0f;
  time_.unscaledDeltaTime = unscaled;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup += unscaled;
  // Capped before scaling: a 2 s frame at scale 2 gives about 0.667, while the unscaled clocks
  // advance by the full 2 s.
  time_.deltaTime = std::min(unscaled, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  // Loads come before RunStarts, so components that a new scene enables get their Start and first
  // Update in this same frame.
  scenes_->Update(unscaled);                                                        // 1
  RunStarts();                                                                      // 2
  RunFixedSteps();                                                                  // 3
  ForEachSystem([](WorldSystem* s) { s->OnInput(); });                              // 4
  ForEachSystem([&](WorldSystem* s) { s->OnPreUpdate(time_.deltaTime); });
  Dispatch(kUpdateList);                                                            // 5
  invokes_.RunDue();                                                                // 6
  coroutines_.Resume();                                                             // 7
  ForEachSystem([&](WorldSystem* s) { s->OnAnimate(time_.deltaTime); });             // 8
  Dispatch(kLateList);                                                              // 9
  // Last of the object phases, so something destroyed during Update is still there for coroutines
  // and late updates. Compact follows at once, when no list is being walked.
  FlushDestroys(false);                                                             // 10
  Compact();
  ForEachSystem([](WorldSystem* s) { s->OnEndFrame(); });
  // Puts back the world that was current before; if there was none, this one stays current.
  current_ = previous ? previous : this;
}

// Walks by index because a callback may add objects or components and move the vectors' storage.
void World::SendApplicationPause(bool paused) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    if (!g->activeInHierarchy_) continue;
    for (std::size_t j = 0; j < g->components_.size(); ++j) {
      Component* c = g->components_[j].get();
      if (c->enabledCalled_ && (c->callbacks_ & kOnApplicationPause)) c->OnApplicationPause(paused);
    }
  }
}

// Unlike a pause, this also reaches disabled components and inactive objects, as long as they have
// been awoken.
void World::SendApplicationQuit() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    for (std::size_t j = 0; j < g->components_.size(); ++j) {
      Component* c = g->components_[j].get();
      if (c->awoken_ && (c->callbacks_ & kOnApplicationQuit)) c->OnApplicationQuit();
    }
  }
}

// These act on the current world, which during callbacks from Tick is the one being ticked.
void Destroy(GameObject* object, float delay) { World::Current().Destroy(object, delay); }
void Destroy(Component* component, float delay) { World::Current().Destroy(component, delay); }
void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

}  // namespace rr
