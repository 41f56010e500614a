#pragma once
// The one way the player's coins ("Coins") and the factory cash ("Coin") change. Every change
// names the rule that made it and is kept, with the balance before and after, in a ring of the
// last kCapacity changes that dumps show ("coinLedger"); the net of every change ever made is
// kept too. A balance that moved by more than the ledger's net moved without a rule.
//
// Balances are held to the 32-bit range instead of wrapping. While the store's file is unread,
// a change lands on the balance the file holds once it is read (PreferenceStore::AddInt), so
// the balance jumps then by what the file held. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rr {

enum class CoinAccount : std::uint8_t { Coins, FactoryCoin };

enum class CoinCause : std::uint8_t {
  Set,              // a balance written outright (tests and tools); no rule of play does it
  PlacementBonus,   // a tenth of a rot's price when a slot of the player's base takes it
  PurseCollected,   // a slot's purse, when the player steps onto the slot
  Sale,             // half a rot's price
  RotBought,        // a Buy rot's price
  CharacterBought,  // a character's price on the selection panel
  VideoReward,      // coins for a watched rewarded video (the HUD's and the menu's buttons)
  SurpriseBonus,    // the surprise popup's coins, after its video
  DailyReward,
  WheelPrize,
  BaseCredit,       // coins a base pays its player owner (HomeBaseZone::AddCoins)
  StoreCredit,      // the factory: the price of goods handed over at the store
  Salary,           // the factory: salary and bonus paid to a worker
};
inline constexpr int kCoinCauseCount = static_cast<int>(CoinCause::Salary) + 1;

struct CoinChange {
  std::uint64_t serial = 0;  // 1 for the first change of the run
  double time = 0;           // game time
  CoinAccount account = CoinAccount::Coins;
  CoinCause cause = CoinCause::Set;
  std::int64_t amount = 0;   // as asked (a Set: the value written)
  std::int32_t before = 0, after = 0;
};

class CoinLedger {
 public:
  CoinLedger() = delete;
  static constexpr std::size_t kCapacity = 256;

  // Adds amount (negative to spend) to the account and records it; returns the new balance.
  // Spenders check the balance first; nothing here refuses a change.
  static std::int32_t Change(CoinAccount account, CoinCause cause, std::int64_t amount);
  // Writes the balance outright, recorded as a Set.
  static void Set(CoinAccount account, std::int32_t value);
  static std::int32_t Balance(CoinAccount account);

  // The changes still in the ring, oldest first: fn(const CoinChange&) for each with a serial
  // above `after` (0 for all).
  template <class Fn>
  static void ForEachSince(std::uint64_t after, Fn&& fn) {
    const std::uint64_t last = LastSerial();
    std::uint64_t first = last > kCapacity ? last - kCapacity + 1 : 1;
    if (after + 1 > first) first = after + 1;
    for (std::uint64_t s = first; s <= last; ++s) fn(At(s));
  }
  static std::uint64_t LastSerial();
  // Sum of (after - before) over every change of the account since the start.
  static std::int64_t NetChange(CoinAccount account);

  // The way a cause may move a balance: +1 credits only, -1 spends only, 0 either (Set).
  static int Direction(CoinCause cause);
  // The account a cause belongs to (a Set belongs to either).
  static CoinAccount AccountOf(CoinCause cause);
  static std::string_view ToString(CoinCause cause);      // "placement bonus"
  static std::string_view ToString(CoinAccount account);  // the store key: "Coins", "Coin"
  static std::string_view KeyOf(CoinAccount account) { return ToString(account); }
  static std::int32_t DefaultOf(CoinAccount account);     // 45000 and 0

  // Forgets every change (tests).
  static void Reset();

 private:
  static const CoinChange& At(std::uint64_t serial);
};

}  // namespace rr
