#pragma once
// Components and behaviours: the units of game logic attached to a GameObject.
//
// Callbacks are virtual and public so the engine can tell at AddComponent time which ones a
// type defines; only components that define a callback are ever called for it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/coroutine.h"
#include "engine/core/inspector.h"
#include "engine/core/object.h"

namespace rr {

class GameObject;
class Transform;
class World;
class Collider;
class Collision;
struct PointerEventData;

// Which callbacks a component type defines.
enum Callback : std::uint32_t {
  kAwake = 1u << 0,
  kOnEnable = 1u << 1,
  kStart = 1u << 2,
  kUpdate = 1u << 3,
  kFixedUpdate = 1u << 4,
  kLateUpdate = 1u << 5,
  kOnDisable = 1u << 6,
  kOnDestroy = 1u << 7,
  kOnTriggerEnter = 1u << 8,
  kOnTriggerStay = 1u << 9,
  kOnTriggerExit = 1u << 10,
  kOnCollisionEnter = 1u << 11,
  kOnApplicationPause = 1u << 12,
  kOnApplicationQuit = 1u << 13,
  kOnPointerDown = 1u << 14,
  kOnDrag = 1u << 15,
  kOnPointerUp = 1u << 16,
  kOnPointerClick = 1u << 17,
};

class Component;

// Direct calls to a type's per-frame callbacks, made at AddComponent time so the frame loop
// neither touches the component's memory to decide nor goes through its vtable.
using ComponentCall = void (*)(Component*);
struct ComponentCalls {
  ComponentCall update = nullptr;
  ComponentCall fixedUpdate = nullptr;
  ComponentCall lateUpdate = nullptr;
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& ObjectName() const override;
  // The type's unqualified name, as dumps key it ("PlayerCharacterController").
  const std::string& TypeName() const;
  std::uint64_t creationOrder() const { return creationOrder_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, and its object active in the hierarchy, and OnEnable delivered.
  bool isActiveAndEnabled() const { return enabledCalled_; }
  bool HasCallback(Callback c) const { return (callbacks_ & c) != 0; }

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  bool CompareTag(std::string_view tag) const;

  // State for dumps and the developer overlay.
  virtual void Describe(Inspector&) const {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  std::uint64_t creationOrder_ = 0;
  std::uint32_t callbacks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool started_ = false;
  bool inStartQueue_ = false;
  bool destroyPending_ = false;
  std::int32_t slots_[3] = {-1, -1, -1};  // index in the world's update, fixed and late lists
};

// A component with timed sequences and scheduled calls (the game's behaviour components).
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  CoroutineHandle StartCoroutine(Coroutine sequence);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Calls fn after delay seconds of scaled time (then every repeatRate seconds when > 0).
  // Scheduled calls outlive a disabled component and end with its destruction.
  void Invoke(std::string_view name, std::function<void()> fn, float delay);
  void InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;
};

// Which callbacks T defines: a callback T inherits unchanged from Component has
// Component's member-pointer type.
template <class Sig>
using ComponentMember = Sig Component::*;

template <class T>
constexpr std::uint32_t CallbacksOf() {
  std::uint32_t bits = 0;
#define RR_CALLBACK_BIT(fn, sig, bit) \
  if constexpr (!std::is_same_v<decltype(&T::fn), ComponentMember<sig>>) bits |= bit;
  RR_CALLBACK_BIT(Awake, void(), kAwake)
  RR_CALLBACK_BIT(OnEnable, void(), kOnEnable)
  RR_CALLBACK_BIT(Start, void(), kStart)
  RR_CALLBACK_BIT(Update, void(), kUpdate)
  RR_CALLBACK_BIT(FixedUpdate, void(), kFixedUpdate)
  RR_CALLBACK_BIT(LateUpdate, void(), kLateUpdate)
  RR_CALLBACK_BIT(OnDisable, void(), kOnDisable)
  RR_CALLBACK_BIT(OnDestroy, void(), kOnDestroy)
  RR_CALLBACK_BIT(OnTriggerEnter, void(Collider&), kOnTriggerEnter)
  RR_CALLBACK_BIT(OnTriggerStay, void(Collider&), kOnTriggerStay)
  RR_CALLBACK_BIT(OnTriggerExit, void(Collider&), kOnTriggerExit)
  RR_CALLBACK_BIT(OnCollisionEnter, void(Collision&), kOnCollisionEnter)
  RR_CALLBACK_BIT(OnApplicationPause, void(bool), kOnApplicationPause)
  RR_CALLBACK_BIT(OnApplicationQuit, void(), kOnApplicationQuit)
  RR_CALLBACK_BIT(OnPointerDown, void(PointerEventData&), kOnPointerDown)
  RR_CALLBACK_BIT(OnDrag, void(PointerEventData&), kOnDrag)
  RR_CALLBACK_BIT(OnPointerUp, void(PointerEventData&), kOnPointerUp)
  RR_CALLBACK_BIT(OnPointerClick, void(PointerEventData&), kOnPointerClick)
#undef RR_CALLBACK_BIT
  return bits;
}

template <class T>
constexpr ComponentCalls CallsOf() {
  constexpr std::uint32_t bits = CallbacksOf<T>();
  ComponentCalls calls;
  if constexpr ((bits & kUpdate) != 0) calls.update = [](Component* c) { static_cast<T*>(c)->T::Update(); };
  if constexpr ((bits & kFixedUpdate) != 0)
    calls.fixedUpdate = [](Component* c) { static_cast<T*>(c)->T::FixedUpdate(); };
  if constexpr ((bits & kLateUpdate) != 0)
    calls.lateUpdate = [](Component* c) { static_cast<T*>(c)->T::LateUpdate(); };
  return calls;
}

}  // namespace rr
