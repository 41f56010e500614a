#pragma once
// Base of everything the engine tracks by handle, and the handle itself.
//
// Every live Object has a slot in one registry. A handle (Ref<T>) stores the slot index and
// the generation the slot had when the handle was made; once the object is destroyed the
// slot's generation moves on and every old handle reads empty.
#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/cached_cast.h"

namespace rr {

struct ObjectId {
  std::uint32_t index = 0;       // 0 is never a live slot
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  // The name shown in logs and dumps (a component answers with its object's name).
  virtual const std::string& ObjectName() const = 0;

 private:
  ObjectId id_;
};

class ObjectRegistry {
 public:
  // Empty or stale ids resolve to null.
  static Object* Resolve(ObjectId id) {
    const auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static std::size_t LiveCount();

 private:
  friend class Object;
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  static std::vector<Slot>& Slots();
  static ObjectId Register(Object* o);
  static void Unregister(ObjectId id);
};

// Weak handle to an Object or to an interface an Object implements. Reads empty once the
// target is destroyed. Resolve it where it is used; do not keep the raw pointer across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(U* target) : id_(IdOf(target)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  T* get() const {
    Object* o = ObjectRegistry::Resolve(id_);
    if (!o) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
      return static_cast<T*>(o);
    else
      return CachedCast<T>(o);
  }
  T* operator->() const { return get(); }
  // Only on a handle known to be live: an empty one stops a debug build here.
  T& operator*() const {
    T* target = get();
    assert(target && "Ref dereferenced while empty");
    return *target;
  }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { id_ = {}; }
  ObjectId id() const { return id_; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  template <class U>
  static ObjectId IdOf(U* target) {
    if (!target) return {};
    if constexpr (std::is_base_of_v<Object, U>)
      return target->id();
    else {
      auto* o = dynamic_cast<Object*>(target);
      return o ? o->id() : ObjectId{};
    }
  }
  ObjectId id_;
};

}  // namespace rr
