#pragma once
// The coins and the factory cash move only through the ledger, each change by a rule that
// allows it: the balance the store holds is always where the ledger's changes took it; each
// change moves its own account in its rule's direction, by an amount the rule can pay (a tenth
// or a half of a rot's price, a reward the scene offers, ...), from where the last one left
// it, without wrapping; and no balance is ever below zero.
#include <array>
#include <cstdint>

#include "bot/invariant.h"
#include "game/foundation/coin_ledger.h"

namespace rr::bot {

class CoinBooks final : public Invariant {
 public:
  CoinBooks();
  std::string_view name() const override { return "coins move only by a rule"; }
  std::string AfterFrame(World& world, const PlayClock& clock) override;

  int changesChecked() const { return checked_; }

 private:
  std::string CheckChange(World& world, const CoinChange& c);

  std::array<std::int64_t, 2> start_{};       // balance minus the ledger's net at the start
  std::array<std::int32_t, 2> last_{};        // balance after the last change seen
  std::uint64_t seen_ = 0;
  int checked_ = 0;
};

}  // namespace rr::bot
