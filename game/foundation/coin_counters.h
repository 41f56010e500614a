#pragma once
// The on-screen coin counters. Whoever shows the balance (the raid HUD, the main menu)
// registers a writer for its label when it is created; PrefManager::UpdateCoinUI hands every
// live writer the formatted balance. An entry ends with its owner, so a counter of an unloaded
// scene is never written. None registered is fine: the refresh does nothing.
//
//   CoinCounters::Register(*this, [this](const std::string& t) { if (CoinTxt) CoinTxt->text = t; });
#include <cstddef>
#include <functional>
#include <string>

namespace rr {

class Object;

class CoinCounters {
 public:
  using Writer = std::function<void(const std::string& text)>;

  CoinCounters() = delete;

  // Registering an owner again replaces its writer; an empty writer removes it.
  static void Register(const Object& owner, Writer writer);
  static void Unregister(const Object& owner);
  // Writes text into every counter whose owner is alive, in registration order.
  static void Refresh(const std::string& text);
  // Counters whose owner is alive.
  static std::size_t Count();
};

}  // namespace rr
