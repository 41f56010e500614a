#pragma once
// The reward slot's type: callbacks with no arguments and no result, called in the order they
// were added. Assigning one callback (or nullptr) replaces everything the slot held, so the
// latest request owns the next reward; Add and Remove let a screen keep its callback beside
// others and take exactly that one out again. Changes made while the slot is being called follow
// the Signal's rule (engine/core/signal.h): a callback may clear or refill the slot, and one
// taken out before its turn is not called.
#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/signal.h"

namespace rr {

class RewardUserDelegate {
 public:
  using Callback = std::function<void()>;
  using Token = std::uint64_t;  // 0 never names a callback

  template <class F>
  static constexpr bool IsSingleCallback =
      std::is_invocable_r_v<void, F&> && !std::is_same_v<std::remove_cvref_t<F>, RewardUserDelegate> &&
      !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t>;

  RewardUserDelegate() = default;
  RewardUserDelegate(std::nullptr_t) {}
  template <class F>
    requires IsSingleCallback<F>
  RewardUserDelegate(F&& single) {
    Add(Callback(std::forward<F>(single)));
  }
  RewardUserDelegate(const RewardUserDelegate&) = delete;
  RewardUserDelegate& operator=(const RewardUserDelegate&) = delete;

  template <class F>
    requires IsSingleCallback<F>
  RewardUserDelegate& operator=(F&& single) {
    Clear();
    Add(Callback(std::forward<F>(single)));
    return *this;
  }
  RewardUserDelegate& operator=(std::nullptr_t) {
    Clear();
    return *this;
  }

  // An empty callback is not added (0).
  Token Add(Callback callback) {
    if (!callback) return 0;
    const Token token = ++lastToken;
    entries_.push_back({token, callbacks_.Connect(std::move(callback))});
    return token;
  }
  // False when the token names no callback in the slot.
  bool Remove(Token token) {
    return std::erase_if(entries_, [token](const Entry& e) { return e.token == token; }) > 0;
  }
  void Clear() { entries_.clear(); }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  explicit operator bool() const { return !empty(); }

  void operator()() const { callbacks_.Emit(); }

 private:
  struct Entry {
    Token token;
    ScopedConnection connection;
  };
  // Tokens are unique across every slot, so a stale token never takes out a newer callback
  // that replaced its slot.
  static inline Token lastToken = 0;
  Signal<> callbacks_;
  std::vector<Entry> entries_;  // after callbacks_, so its connections end first
};

}  // namespace rr
