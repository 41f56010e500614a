#pragma once
// A widget's event (a button's onClick, a slider's onValueChanged), a Signal with the widget
// rules on top. Listeners wired by the scene builder are persistent; listeners added by game
// code at run time are not, and RemoveAllListeners removes only those. A listener given an
// owner ends once the owner is destroyed, so nothing fires into a dead object. Invoke calls the
// persistent listeners, then the run-time ones, each in the order added; changes made during an
// Invoke follow the Signal's rule (engine/core/signal.h).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"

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
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  // Run-time listeners only; scene-wired ones stay.
  void RemoveAllListeners() { std::erase_if(entries_, [](const Entry& e) { return !e.persistent; }); }
  void RemoveAllPersistentListeners() { std::erase_if(entries_, [](const Entry& e) { return e.persistent; }); }

  // Listeners added and not removed (one whose owner is gone still counts until removed).
  int GetPersistentEventCount() const { return Count(true); }
  int GetRuntimeListenerCount() const { return Count(false); }

  void Invoke(Args... args) const { signal_.Emit(args...); }

 private:
  // Signal groups: scene wiring runs before run-time listeners.
  static constexpr int kPersistentGroup = 0;
  static constexpr int kRuntimeGroup = 1;
  struct Entry {
    ListenerId id;
    bool persistent;
    ScopedConnection connection;
  };
  ListenerId Add(bool persistent, const Object* owner, Listener fn) {
    if (!fn) return 0;
    entries_.push_back(
        {++nextId_, persistent, signal_.Connect(owner, std::move(fn), persistent ? kPersistentGroup : kRuntimeGroup)});
    return nextId_;
  }
  int Count(bool persistent) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [persistent](const Entry& e) { return e.persistent == persistent; }));
  }
  Signal<Args...> signal_;
  std::vector<Entry> entries_;  // after signal_, so its connections end first
  ListenerId nextId_ = 0;
};

}  // namespace rr
