/*
 * Changes balances in PlayerPrefs and books each change as it happens. A change reads the balance,
 * writes the store, then passes both balances to Record, which numbers the change, puts it in a
 * ring and adds the real movement to the account's net. The ring, last serial and nets share one
 * function-local object, which the queries and the "coinLedger" dump section read back.
 */
#include "game/foundation/coin_ledger.h"

#include <array>

#include "engine/core/inspector.h"
#include "engine/core/state_sections.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/pref_manager.h"

namespace rr {
namespace {

struct Books {
  std::array<CoinChange, CoinLedger::kCapacity> ring{};
  std::uint64_t last = 0;
  std::array<std::int64_t, 2> net{};
};

Books& TheBooks() {
  static Books books;
  return books;
}

std::size_t IndexOf(CoinAccount account) { return static_cast<std::size_t>(account); }

CoinChange& Record(CoinAccount account, CoinCause cause, std::int64_t amount, std::int32_t before,
                   std::int32_t after) {
  Books& b = TheBooks();
  ++b.last;
  // Serials start at 1, so serial 1 takes slot 0 and serial 256 slot 255; serial 257 comes back to
  // slot 0 and overwrites serial 1.
  CoinChange& c = b.ring[(b.last - 1) % CoinLedger::kCapacity];
  c = {b.last, static_cast<double>(Time::time()), account, cause, amount, before, after};
  // The net counts what really moved, not the amount asked, so a change cut short at the 32-bit
  // limit adds only its true part. Widening before the subtraction keeps the difference of two
  // extreme balances from overflowing.
  b.net[IndexOf(account)] += static_cast<std::int64_t>(after) - before;
  return c;
}

void DescribeBooks(Inspector& in) {
  in.Field("changes", CoinLedger::LastSerial());
  in.BeginObject("net");
  in.Field(CoinLedger::ToString(CoinAccount::Coins), CoinLedger::NetChange(CoinAccount::Coins));
  in.Field(CoinLedger::ToString(CoinAccount::FactoryCoin), CoinLedger::NetChange(CoinAccount::FactoryCoin));
  in.EndObject();
  in.BeginArray("recent");
  CoinLedger::ForEachSince(0, [&](const CoinChange& c) {
    in.BeginObject("");
    in.Field("serial", c.serial);
    in.Field("time", c.time);
    in.Field("account", CoinLedger::ToString(c.account));
    in.Field("cause", CoinLedger::ToString(c.cause));
    in.Field("amount", c.amount);
    in.Field("before", c.before);
    in.Field("after", c.after);
    in.EndObject();
  });
  in.EndArray();
}

const bool registered = (StateSections::Register("coinLedger", DescribeBooks), true);

}  // namespace

std::int32_t CoinLedger::Change(CoinAccount account, CoinCause cause, std::int64_t amount) {
  (void)registered;
  const std::int32_t before = Balance(account);
  // The default is passed along so that a first change starts from it: with no stored coins, a
  // change of -500 takes 45000 to 44500.
  const std::int32_t after = PlayerPrefs::AddInt(KeyOf(account), amount, DefaultOf(account));
  Record(account, cause, amount, before, after);
  return after;
}

void CoinLedger::Set(CoinAccount account, std::int32_t value) {
  const std::int32_t before = Balance(account);
  PlayerPrefs::SetInt(KeyOf(account), value);
  Record(account, CoinCause::Set, value, before, value);
}

std::int32_t CoinLedger::Balance(CoinAccount account) {
  return PlayerPrefs::GetInt(KeyOf(account), DefaultOf(account));
}

std::uint64_t CoinLedger::LastSerial() { return TheBooks().last; }

// Holds only for the last kCapacity serials, since older slots have been reused. ForEachSince
// keeps to that: with 300 changes made it starts at serial 45.
const CoinChange& CoinLedger::At(std::uint64_t serial) {
  return TheBooks().ring[(serial - 1) % kCapacity];
}

std::int64_t CoinLedger::NetChange(CoinAccount account) { return TheBooks().net[IndexOf(account)]; }

int CoinLedger::Direction(CoinCause cause) {
  switch (cause) {
    case CoinCause::Set: return 0;
    case CoinCause::RotBought:
    case CoinCause::CharacterBought:
    case CoinCause::Salary: return -1;
    // Causes not listed above count as credits, so a new spending cause must be added to the -1
    // group.
    default: return 1;
  }
}

CoinAccount CoinLedger::AccountOf(CoinCause cause) {
  return cause == CoinCause::StoreCredit || cause == CoinCause::Salary ? CoinAccount::FactoryCoin
                                                                       : CoinAccount::Coins;
}

std::string_view CoinLedger::ToString(CoinCause cause) {
  switch (cause) {
    case CoinCause::Set: return "set";
    case CoinCause::PlacementBonus: return "placement bonus";
    case CoinCause::PurseCollected: return "purse collected";
    case CoinCause::Sale: return "sale";
    case CoinCause::RotBought: return "rot bought";
    case CoinCause::CharacterBought: return "character bought";
    case CoinCause::VideoReward: return "video reward";
    case CoinCause::SurpriseBonus: return "surprise bonus";
    case CoinCause::DailyReward: return "daily reward";
    case CoinCause::WheelPrize: return "wheel prize";
    case CoinCause::BaseCredit: return "base credit";
    case CoinCause::StoreCredit: return "store credit";
    case CoinCause::Salary: return "salary";
  }
  return "unknown";
}

// KeyOf returns this same text as the store key, so changing it would cut the account off from its
// saved balance.
std::string_view CoinLedger::ToString(CoinAccount account) {
  return account == CoinAccount::Coins ? PrefManager::KEY_COINS : PrefKeys::FactoryCoin;
}

std::int32_t CoinLedger::DefaultOf(CoinAccount account) {
  return account == CoinAccount::Coins ? PrefManager::DEFAULT_COINS : 0;
}

// Serials start again at 1 and the nets at 0; the stored balances stay as they are.
void CoinLedger::Reset() { TheBooks() = Books{}; }

}  // namespace rr
