#pragma once
// The world: every live object, the frame loop and the engine systems of one running game.
// One world is current at a time; the static front doors (Time, SceneManager, Destroy,
// GameObject::Create, ...) act on it.
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/coroutine_scheduler.h"
#include "engine/core/game_object.h"
#include "engine/core/invoke_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world_system.h"

namespace rr {

class SceneLoader;

class World {
 public:
  // Becomes the current world when none is.
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  // One frame, in this order: scene activation with Awake/OnEnable; Start; fixed steps
  // (FixedUpdate, then each system's OnFixedStep); systems' OnInput; OnPreUpdate; Update;
  // scheduled calls; timed sequences; OnAnimate; LateUpdate; deferred destroys; OnEndFrame.
  void Tick(float frameSeconds);

  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame, after delay seconds of scaled time.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  // Destroys every object that is not persistent, at once (scene unload).
  void DestroySceneObjects();
  void DestroyAllObjects();
  void DontDestroyOnLoad(GameObject* object);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> RootObjects() const;

  // While a build scope is open, Awake and OnEnable of new components wait; they run, in
  // creation order, when the outermost scope closes. Scene builders and Instantiate use it
  // so components see the values their builder set.
  class BuildScope {
   public:
    explicit BuildScope(World& w) : w_(w) { ++w_.buildDepth_; }
    ~BuildScope() { w_.EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& w_;
  };

  template <class T>
  T& System() {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    AddSystem(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    for (auto& s : systems_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
    return nullptr;
  }

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  CoroutineScheduler& coroutines() { return coroutines_; }
  InvokeScheduler& invokes() { return invokes_; }
  SceneLoader& scenes() { return *scenes_; }

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Lifecycle plumbing used by GameObject and Component.
  void OnComponentAttached(Component* c, const ComponentCalls& calls);
  void SetComponentEnabled(Component* c, bool value);
  void SetObjectActive(GameObject* g, bool value);
  void OnParentChanged(GameObject* g);
  // Moves on with every change to which objects are active, which components are enabled, or
  // the parents and order of children, so lists derived from them (a canvas's draw order) are
  // rebuilt only when it changes. Never 0.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  void MarkHierarchyChanged() { ++hierarchyVersion_; }

 private:
  struct SystemSlot {
    std::type_index type;
    std::unique_ptr<WorldSystem> system;
  };
  struct PendingDestroy {
    Ref<Object> target;
    double at;
  };
  void AddSystem(std::type_index type, std::unique_ptr<WorldSystem> s);
  void EndBuild();
  void Activate(Component* c);    // Awake if needed, then OnEnable when enabled
  void Deactivate(Component* c);  // OnDisable when it had OnEnable
  void RefreshHierarchy(GameObject* g, bool parentActive);
  void RunStarts();
  void RunFixedSteps();
  void FlushDestroys(bool all);
  void DestroyNow(GameObject* g);
  void DestroyNow(Component* c);
  void Compact();
  struct DispatchEntry {
    Component* component;
    ComponentCall call;
    bool runnable;  // OnEnable delivered and started
  };
  enum ListIndex { kUpdateList, kFixedList, kLateList };
  void Dispatch(ListIndex which);
  template <class F>
  void ForEachSystem(F&& call);
  void RefreshRunnable(Component* c);
  void DropFromLists(Component* c);

  static World* current_;
  TimeState time_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<DispatchEntry> lists_[3];
  std::vector<Component*> startQueue_, startBatch_;
  std::vector<Component*> pendingActivation_;
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<SystemSlot> systems_;
  std::vector<WorldSystem*> orderedSystems_;
  std::vector<WorldSystem*> systemSnapshots_[2];
  unsigned systemSnapshotDepth_ = 0;
  CoroutineScheduler coroutines_;
  InvokeScheduler invokes_;
  std::unique_ptr<SceneLoader> scenes_;
  std::uint64_t nextCreationOrder_ = 1;
  std::uint64_t hierarchyVersion_ = 1;
  std::deque<std::vector<Transform*>> hierarchySnapshots_;  // RefreshHierarchy's, by depth
  std::size_t hierarchyDepth_ = 0;
  int buildDepth_ = 0;
  bool needsCompaction_ = false;
  bool tearingDown_ = false;
};

// Front doors on the current world.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (const auto& g : World::Current().objects())
    if (includeInactive || g->activeInHierarchy())
      if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (const auto& g : World::Current().objects())
    if (includeInactive || g->activeInHierarchy())
      for (T* t : g->GetComponents<T>()) out.push_back(t);
  return out;
}

}  // namespace rr
