#pragma once
// A multicast event of an outside SDK: handlers are called in the order they were added.
// Add returns a connection that removes the handler when it is destroyed or disconnected, so
// a component that subscribes stops hearing the SDK when it dies. Raising walks a snapshot,
// so a handler may add or remove handlers (its own included) while it runs; a handler removed
// during a raise is not called by that raise if it has not been reached yet.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rr {

class SdkConnection {
 public:
  SdkConnection() = default;
  explicit SdkConnection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  SdkConnection(SdkConnection&& o) noexcept : disconnect_(std::exchange(o.disconnect_, nullptr)) {}
  SdkConnection& operator=(SdkConnection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      disconnect_ = std::exchange(o.disconnect_, nullptr);
    }
    return *this;
  }
  SdkConnection(const SdkConnection&) = delete;
  SdkConnection& operator=(const SdkConnection&) = delete;
  ~SdkConnection() { Disconnect(); }

  void Disconnect() {
    if (auto d = std::exchange(disconnect_, nullptr)) d();
  }
  bool connected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  SdkEvent() : state_(std::make_shared<State>()) {}
  SdkEvent(const SdkEvent&) = delete;
  SdkEvent& operator=(const SdkEvent&) = delete;

  // An empty handler is ignored (the connection reads as not connected).
  [[nodiscard]] SdkConnection Add(Handler handler) {
    if (!handler) return {};
    const std::uint64_t id = ++state_->nextId;
    state_->slots.push_back({id, std::make_shared<Handler>(std::move(handler))});
    std::weak_ptr<State> weak = state_;
    return SdkConnection([weak, id] {
      if (auto s = weak.lock()) std::erase_if(s->slots, [id](const Slot& slot) { return slot.id == id; });
    });
  }

  void Raise(Args... args) const {
    std::vector<Slot> snapshot = state_->slots;
    for (const Slot& slot : snapshot)
      if (IsConnected(slot.id)) (*slot.handler)(args...);
  }

  std::size_t handlerCount() const { return state_->slots.size(); }

 private:
  struct Slot {
    std::uint64_t id;
    std::shared_ptr<Handler> handler;  // shared so a snapshot keeps a removed handler alive
  };
  struct State {
    std::vector<Slot> slots;
    std::uint64_t nextId = 0;
  };
  bool IsConnected(std::uint64_t id) const {
    for (const Slot& s : state_->slots)
      if (s.id == id) return true;
    return false;
  }
  std::shared_ptr<State> state_;
};

}  // namespace rr
