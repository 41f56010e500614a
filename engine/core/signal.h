#pragma once
// Signal<Args...>: a list of callbacks ("slots") that Emit calls in order.
//
// The rule for changes made while a signal is being emitted, the same for every signal: an
// emission calls, in order, the slots that were connected before it began and are still
// connected when their turn comes. A slot connected during an emission is first called by the
// next emission; a slot disconnected during an emission is not called after that, though a slot
// that is running (one that disconnects itself, say) finishes its call. Slots may connect,
// disconnect and emit again from inside a call; destroying the signal disconnects every slot.
//
// Connect returns a ScopedConnection that disconnects its slot when it is destroyed: keep it as
// a member and nothing fires into an object after it is gone. A slot connected with an owner
// Object also ends when that object is destroyed. Slots run by group, lower groups first, and in
// the order they were connected within a group.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace rr {

namespace detail {
// What a connection needs of its signal, whatever the signal's arguments.
class SignalSlots {
 public:
  virtual ~SignalSlots() = default;
  virtual void Disconnect(std::uint64_t id) = 0;
  virtual bool Connected(std::uint64_t id) const = 0;
};
}  // namespace detail

// Owns one slot of a signal. Move-only; safe to keep after the signal is gone.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(ScopedConnection&& o) noexcept : slots_(std::move(o.slots_)), id_(std::exchange(o.id_, 0)) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      slots_ = std::move(o.slots_);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { Disconnect(); }

  void Disconnect() {
    if (auto s = slots_.lock()) s->Disconnect(id_);
    slots_.reset();
    id_ = 0;
  }
  // False once disconnected, once the owner is destroyed, or once the signal is gone.
  bool connected() const {
    auto s = slots_.lock();
    return s && s->Connected(id_);
  }

 private:
  template <class...>
  friend class Signal;
  ScopedConnection(std::weak_ptr<detail::SignalSlots> slots, std::uint64_t id) : slots_(std::move(slots)), id_(id) {}
  std::weak_ptr<detail::SignalSlots> slots_;
  std::uint64_t id_ = 0;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  ~Signal() {
    // An emission still running keeps the state until it ends, and calls no more slots.
    for (Entry& e : state_->entries) state_->Drop(e);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  // An empty slot connects nothing (the connection reads as not connected).
  [[nodiscard]] ScopedConnection Connect(Slot slot, int group = 0) { return Connect(nullptr, std::move(slot), group); }
  // The slot also ends when owner is destroyed; a null owner is no owner.
  [[nodiscard]] ScopedConnection Connect(const Object* owner, Slot slot, int group = 0) {
    if (!slot) return {};
    return ScopedConnection(state_, state_->Add(owner ? owner->id() : ObjectId{}, group, std::move(slot)));
  }

  void Emit(Args... args) const {
    const std::shared_ptr<State> keep = state_;  // a slot may destroy the signal
    State& s = *keep;
    const std::uint64_t last = s.lastId;
    const EmitDepth depth(s);
    for (Entry& e : s.entries) {
      if (!e.live || e.id > last) continue;
      if (e.owner && !ObjectRegistry::Resolve(e.owner)) {
        s.Drop(e);
        continue;
      }
      e.slot(args...);
    }
  }

  // The slots connected now (with a live owner), copied, with copies of args, as one call to
  // make later, possibly on another thread (an SDK that calls back off the main thread). The
  // call touches nothing of the signal, so slots may connect and disconnect meanwhile; slots
  // disconnected meanwhile still run.
  std::function<void()> Bind(Args... args) const {
    std::vector<Slot> slots;
    for (const Entry& e : state_->entries)
      if (State::Live(e)) slots.push_back(e.slot);
    return [slots = std::move(slots), values = std::make_tuple(std::decay_t<Args>(args)...)] {
      for (const Slot& slot : slots) std::apply(slot, values);
    };
  }

  // Slots still connected (with a live owner).
  std::size_t size() const {
    std::size_t n = 0;
    for (const Entry& e : state_->entries) n += State::Live(e);
    return n;
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    std::uint64_t id;
    int group;
    ObjectId owner;
    bool live;
    Slot slot;
  };
  struct State final : detail::SignalSlots {
    // A list: entries keep their place while slots connect and disconnect during an emission.
    std::list<Entry> entries;
    std::uint64_t lastId = 0;
    int emitting = 0;
    bool hasDropped = false;

    static bool Live(const Entry& e) { return e.live && (!e.owner || ObjectRegistry::Resolve(e.owner)); }
    std::uint64_t Add(ObjectId owner, int group, Slot slot) {
      auto at = entries.end();
      while (at != entries.begin() && std::prev(at)->group > group) --at;
      entries.insert(at, Entry{++lastId, group, owner, true, std::move(slot)});
      return lastId;
    }
    // A dropped entry stays in the list while an emission runs (its slot may be the running one)
    // and goes when the outermost emission ends.
    void Drop(Entry& e) {
      e.live = false;
      hasDropped = true;
    }
    void Sweep() {
      if (emitting > 0 || !hasDropped) return;
      entries.remove_if([](const Entry& e) { return !e.live; });
      hasDropped = false;
    }
    void Disconnect(std::uint64_t id) override {
      for (Entry& e : entries)
        if (e.id == id && e.live) {
          Drop(e);
          return Sweep();
        }
    }
    bool Connected(std::uint64_t id) const override {
      for (const Entry& e : entries)
        if (e.id == id) return Live(e);
      return false;
    }
  };
  struct EmitDepth {
    explicit EmitDepth(State& s) : s(s) { ++s.emitting; }
    ~EmitDepth() {
      --s.emitting;
      s.Sweep();
    }
    State& s;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace rr
