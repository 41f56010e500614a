#pragma once
// The reward slot's type: a list of callbacks with no arguments and no result, called in the
// order they were added. Assigning one callback (or nullptr) replaces the whole list; Add and
// Remove let a screen keep its callback beside others and take exactly that one out again.
// Calling walks a copy, so a callback may clear or change the slot while it runs; a callback
// taken out by an earlier one in the same call still runs, as with the list it started from.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace rr {

class RewardUserDelegate {
 public:
  using Callback = std::function<void()>;
  using Token = std::uint64_t;  // 0 never names a callback

  RewardUserDelegate() = default;
  RewardUserDelegate(std::nullptr_t) {}
  template <class F>
    requires(std::is_invocable_r_v<void, F&> && !std::is_same_v<std::remove_cvref_t<F>, RewardUserDelegate> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t>)
  RewardUserDelegate(F&& single) {
    Add(Callback(std::forward<F>(single)));
  }

  // An empty callback is not added (0).
  Token Add(Callback callback) {
    if (!callback) return 0;
    const Token token = ++lastToken;
    entries_.push_back({token, std::move(callback)});
    return token;
  }
  // False when the token names no callback in the list.
  bool Remove(Token token) {
    return std::erase_if(entries_, [token](const Entry& e) { return e.token == token; }) > 0;
  }
  void Clear() { entries_.clear(); }

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  explicit operator bool() const { return !empty(); }

  void operator()() const {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) e.callback();
  }

 private:
  struct Entry {
    Token token;
    Callback callback;
  };
  // Tokens are unique across every list, so a stale token never takes out a newer callback
  // that replaced its list.
  static inline Token lastToken = 0;
  std::vector<Entry> entries_;
};

}  // namespace rr
