/*
 * Audits the coin ledger against the real balances after each frame. The constructor notes the
 * last serial, each balance and the opening amount behind it. AfterFrame then replays the newer
 * changes through CheckChange, which tests each one's cause, account, sign, sum and amount and
 * chains it to the one before. Last, it compares each balance with the opening amount plus the
 * ledger's net change, which also catches writes that left no entry.
 */
#include "bot/coin_books.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>

#include "bot/world_walk.h"
#include "game/frontend/main_menu_manager.h"
#include "game/frontend/player_selection_ui_manager.h"
#include "game/frontend/reward_slot.h"
#include "game/frontend/wheel_spin_manager.h"
#include "game/raid/hud/surprise_reward_popup.h"
#include "game/raid/hud/ui_manager.h"
#include "scenes/raid/rot_prefab.h"

namespace rr::bot {
namespace {

// The enum values also serve as indexes into last_ and start_.
constexpr CoinAccount kAccounts[] = {CoinAccount::Coins, CoinAccount::FactoryCoin};

std::string Named(const CoinChange& c) {
  return "change " + std::to_string(c.serial) + " (" + std::string(CoinLedger::ToString(c.cause)) + ", " +
         std::to_string(c.amount) + " on " + std::string(CoinLedger::ToString(c.account)) + ", " +
         std::to_string(c.before) + " -> " + std::to_string(c.after) + ")";
}

// What a rule can pay or take in the scene as it stands; empty when the rule has no fixed list.
std::set<std::int64_t> AmountsFor(World& world, CoinCause cause) {
  std::set<std::int64_t> out;
  switch (cause) {
    case CoinCause::PlacementBonus:
      // Integer division drops the remainder: a price of 105 gives a bonus of 10 here and a sale
      // of 52 below.
      for (const RotKind& k : RotCatalogue()) out.insert(k.data->basePrice / 10);
      break;
    case CoinCause::Sale:
      for (const RotKind& k : RotCatalogue()) out.insert(k.data->basePrice / 2);
      break;
    case CoinCause::RotBought:
      // Spending is recorded as a negative amount, so prices are negated to match.
      for (const RotKind& k : RotCatalogue()) out.insert(-std::int64_t{k.data->basePrice});
      break;
    case CoinCause::VideoReward:
      // This reward counts in whatever scene is loaded; the HUD's amounts are added only where a
      // UiManager is found.
      out.insert(MainMenuManager::FreeCoinsReward);
      ForEach<UiManager>(world, [&](const UiManager& ui) {
        out.insert(ui.freeCoinsReward);
        out.insert(ui.doubleCoinsReward);
      });
      break;
    case CoinCause::SurpriseBonus:
      ForEach<SurpriseRewardPopup>(world, [&](const SurpriseRewardPopup& p) { out.insert(p.rewardSequence.begin(), p.rewardSequence.end()); });
      break;
    case CoinCause::DailyReward:
      ForEach<RewardSlot>(world, [&](const RewardSlot& s) { out.insert(s.rewardCoins); });
      break;
    case CoinCause::WheelPrize:
      ForEach<WheelSpinManager>(world, [&](const WheelSpinManager& w) {
        for (const std::string& r : w.rewards) {
          std::int64_t coins = 0;
          // Only a leading number is read: "500 coins" gives 500, while a label that starts with a
          // letter adds no amount.
          if (std::from_chars(r.data(), r.data() + r.size(), coins).ec == std::errc()) out.insert(coins);
        }
      });
      break;
    case CoinCause::CharacterBought:
      ForEach<PlayerSelectionUIManager>(world, [&](const PlayerSelectionUIManager& p) {
        for (int price : p.PlayerPrice) out.insert(-std::int64_t{price});
      });
      break;
    default:
      break;
  }
  return out;
}

// Keep this list in step with the cases in AmountsFor. A cause named here but not handled there
// gets an empty set, so its every change would be reported.
bool HasFixedAmounts(CoinCause cause) {
  switch (cause) {
    case CoinCause::PlacementBonus:
    case CoinCause::Sale:
    case CoinCause::RotBought:
    case CoinCause::VideoReward:
    case CoinCause::SurpriseBonus:
    case CoinCause::DailyReward:
    case CoinCause::WheelPrize:
    case CoinCause::CharacterBought: return true;
    default: return false;
  }
}

// The balance is expected to stop at the 32-bit limits: 2147483000 plus 1000 is held at
// 2147483647.
std::int32_t Held(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CoinBooks::CoinBooks() {
  seen_ = CoinLedger::LastSerial();
  for (CoinAccount a : kAccounts) {
    const std::size_t i = static_cast<std::size_t>(a);
    last_[i] = CoinLedger::Balance(a);
    // Works back to the amount before the ledger's net change: a balance of 500 with a net of 120
    // gives 380.
    start_[i] = std::int64_t{last_[i]} - CoinLedger::NetChange(a);
  }
}

std::string CoinBooks::CheckChange(World& world, const CoinChange& c) {
  const std::size_t i = static_cast<std::size_t>(c.account);
  if (c.cause == CoinCause::Set) return Named(c) + ": a balance was written outright; no rule of play does that";
  if (CoinLedger::AccountOf(c.cause) != c.account) return Named(c) + ": the rule belongs to the other balance";
  const int direction = CoinLedger::Direction(c.cause);
  // A direction of zero accepts either sign, and a zero amount passes for any direction.
  if ((direction > 0 && c.amount < 0) || (direction < 0 && c.amount > 0))
    return Named(c) + ": the rule moves the balance the other way";
  if (c.before != last_[i])
    return Named(c) + ": it starts from " + std::to_string(c.before) + " but the last change left " +
           std::to_string(last_[i]) + " (a change went past the ledger)";
  // The sum is made in 64 bits so that it cannot wrap before Held clamps it.
  if (c.after != Held(std::int64_t{c.before} + c.amount))
    return Named(c) + ": the balance does not hold the sum (it wrapped or was cut)";
  if (c.after < 0) return Named(c) + ": the balance went below zero";
  if (HasFixedAmounts(c.cause)) {
    const std::set<std::int64_t> amounts = AmountsFor(world, c.cause);
    if (!amounts.count(c.amount)) return Named(c) + ": no such amount is offered for this rule here";
  }
  // Moves on only after every test has passed, so the next change must start from a verified
  // balance.
  last_[i] = c.after;
  return {};
}

std::string CoinBooks::AfterFrame(World& world, const PlayClock&) {
  std::string broken;
  if (CoinLedger::LastSerial() != seen_) {
    // The ledger keeps a limited number of changes, so a larger gap in serials could not be
    // replayed in full.
    if (CoinLedger::LastSerial() - seen_ > CoinLedger::kCapacity)
      return "more coin changes in one frame than the ledger keeps";
    CoinLedger::ForEachSince(seen_, [&](const CoinChange& c) {
      // Only the first broken change is reported; later ones are counted but not tested, as last_
      // no longer leads up to them.
      if (broken.empty()) broken = CheckChange(world, c);
      ++checked_;
    });
    seen_ = CoinLedger::LastSerial();
    if (!broken.empty()) return broken;
  }
  for (CoinAccount a : kAccounts) {
    const std::size_t i = static_cast<std::size_t>(a);
    const std::int32_t balance = CoinLedger::Balance(a);
    // Runs even in frames with no new change, since a direct write to a balance would not move the
    // serial.
    const std::int64_t accounted = start_[i] + CoinLedger::NetChange(a);
    if (balance != accounted)
      return std::string(CoinLedger::ToString(a)) + " is " + std::to_string(balance) + " but the ledger accounts for " +
             std::to_string(accounted) + ": it changed without a rule";
    if (balance < 0) return std::string(CoinLedger::ToString(a)) + " is below zero: " + std::to_string(balance);
  }
  return {};
}

}  // namespace rr::bot
