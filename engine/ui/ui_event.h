#pragma once
// A widget's event (a button's onClick, a slider's onValueChanged). Listeners wired by the
// scene builder are persistent; listeners added by game code at run time are not, and
// RemoveAllListeners removes only those. A listener given an owner is skipped once the owner
// is destroyed, so nothing fires into a dead object. Invoke calls the persistent listeners,
// then the run-time ones, each in the order added; listeners added or removed during an
// Invoke take effect from the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace rr {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;  // 0 is never a listener

  ListenerId AddListener(Listener fn) { return Add(false, nullptr, std::move(fn)); }
  ListenerId AddListener(const Object* owner, Listener fn) { return Add(false, owner, std::move(fn)); }
  // Scene wiring (the builder's "On Click" list).
  ListenerId AddPersistentListener(Listener fn) { return Add(true, nullptr, std::move(fn)); }
  ListenerId AddPersistentListener(const Object* owner, Listener fn) { return Add(true, owner, std::move(fn)); }

  // Removes one run-time or persistent listener; false when it is not there.
  bool RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if ((*it)->id == id) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  // Run-time listeners only; scene-wired ones stay.
  void RemoveAllListeners() { std::erase_if(entries_, [](const auto& e) { return !e->persistent; }); }
  void RemoveAllPersistentListeners() { std::erase_if(entries_, [](const auto& e) { return e->persistent; }); }

  int GetPersistentEventCount() const { return Count(true); }
  int GetRuntimeListenerCount() const { return Count(false); }

  void Invoke(Args... args) const {
    // A copy, so listeners may add or remove listeners while we walk.
    std::vector<std::shared_ptr<Entry>> snapshot;
    snapshot.reserve(entries_.size());
    for (bool persistent : {true, false})
      for (const auto& e : entries_)
        if (e->persistent == persistent) snapshot.push_back(e);
    for (const auto& e : snapshot) {
      if (e->hasOwner && !ObjectRegistry::Resolve(e->owner)) continue;
      e->fn(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    bool persistent;
    bool hasOwner;
    ObjectId owner;
    Listener fn;
  };
  ListenerId Add(bool persistent, const Object* owner, Listener fn) {
    if (!fn) return 0;
    auto e = std::make_shared<Entry>(Entry{++nextId_, persistent, owner != nullptr, owner ? owner->id() : ObjectId{}, std::move(fn)});
    entries_.push_back(std::move(e));
    return nextId_;
  }
  int Count(bool persistent) const {
    int n = 0;
    for (const auto& e : entries_) n += e->persistent == persistent;
    return n;
  }
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId nextId_ = 0;
};

}  // namespace rr
