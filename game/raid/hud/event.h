#pragma once
// A multicast event whose subscriptions are owned by the subscriber: a Subscription ends its
// listener when it is destroyed or reset, so a component that keeps one as a member never
// hears the event after it is gone. Invoking is safe while listeners subscribe or end
// subscriptions: a listener added during an invocation first hears the next one, and one
// ended during an invocation is not called after that.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rr {

template <class... Args>
class Event {
  struct Listener {
    std::uint64_t id;
    std::function<void(Args...)> fn;
  };
  struct State {
    std::vector<Listener> listeners;
    std::uint64_t nextId = 1;
    int invoking = 0;
    bool needsCompaction = false;

    void Remove(std::uint64_t id) {
      for (auto& l : listeners)
        if (l.id == id) {
          l.id = 0;
          l.fn = nullptr;
          needsCompaction = true;
        }
      Compact();
    }
    void Compact() {
      if (invoking > 0 || !needsCompaction) return;
      std::erase_if(listeners, [](const Listener& l) { return l.id == 0; });
      needsCompaction = false;
    }
  };

 public:
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
      if (this != &o) {
        Reset();
        state_ = std::move(o.state_);
        id_ = std::exchange(o.id_, 0);
      }
      return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
      if (auto s = state_.lock()) s->Remove(id_);
      state_.reset();
      id_ = 0;
    }
    bool active() const { return id_ != 0 && !state_.expired(); }

   private:
    friend class Event;
    Subscription(std::weak_ptr<State> s, std::uint64_t id) : state_(std::move(s)), id_(id) {}
    std::weak_ptr<State> state_;
    std::uint64_t id_ = 0;
  };

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // An empty listener subscribes nothing and returns an inactive subscription.
  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> fn) {
    if (!fn) return {};
    std::uint64_t id = state_->nextId++;
    state_->listeners.push_back({id, std::move(fn)});
    return Subscription(state_, id);
  }

  void Invoke(Args... args) const {
    State& s = *state_;
    ++s.invoking;
    // Only listeners present at the start are called; the vector may grow meanwhile.
    const std::size_t count = s.listeners.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (s.listeners[i].id == 0) continue;
      auto fn = s.listeners[i].fn;  // a copy: the listener may end its own subscription
      fn(args...);
    }
    --s.invoking;
    s.Compact();
  }

  bool empty() const { return listenerCount() == 0; }
  std::size_t listenerCount() const {
    return static_cast<std::size_t>(std::count_if(state_->listeners.begin(), state_->listeners.end(),
                                                  [](const Listener& l) { return l.id != 0; }));
  }

 private:
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace rr
