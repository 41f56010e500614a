/*
 * Checks the record that is kept of coin changes against the balances in the preference store.
 * Credits and debits made through PrefManager or directly through the ledger get a serial number,
 * a cause and the balance before and after. A ring keeps the latest changes, while a running net
 * per account counts all of them. The ledger is static, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/player_prefs.h"
#include "game/foundation/coin_ledger.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/pref_manager.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

class CoinLedgerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Open(temp.path());
    // Serials must start again at 1 and the net at 0, because the tests check exact values of
    // both.
    CoinLedger::Reset();
  }
  void TearDown() override {
    PlayerPrefs::Close();
    CoinLedger::Reset();
  }
  // Returns the changes whose serial is greater than the one given, oldest first, so Since(0)
  // gives everything the ring still holds.
  static std::vector<CoinChange> Since(std::uint64_t serial) {
    std::vector<CoinChange> out;
    CoinLedger::ForEachSince(serial, [&](const CoinChange& c) { out.push_back(c); });
    return out;
  }

  test::TempDirectory temp{"rr-ledger"};
  World world;
};

TEST_F(CoinLedgerTest, EveryChangeIsRecordedWithItsCauseAndBothBalances) {
  PrefManager::AddCoins(4500, CoinCause::PlacementBonus);
  PrefManager::AddCoins(-2000, CoinCause::RotBought);
  CoinLedger::Change(CoinAccount::FactoryCoin, CoinCause::StoreCredit, 120);
  PrefManager::SetCoins(INT_MAX - 10);
  PrefManager::AddCoins(1000, CoinCause::Sale);  // held at the maximum

  const std::vector<CoinChange> all = Since(0);
  ASSERT_EQ(all.size(), 5u);
  struct Want {
    CoinAccount account;
    CoinCause cause;
    std::int64_t amount;
    std::int32_t before, after;
  };
  // Coins start from the default of 45000. A Set records the new balance as its amount, not the
  // difference, and a capped sale keeps the requested 1000 although the balance rose by 10.
  const Want want[] = {
      {CoinAccount::Coins, CoinCause::PlacementBonus, 4500, 45000, 49500},
      {CoinAccount::Coins, CoinCause::RotBought, -2000, 49500, 47500},
      {CoinAccount::FactoryCoin, CoinCause::StoreCredit, 120, 0, 120},
      {CoinAccount::Coins, CoinCause::Set, INT_MAX - 10, 47500, INT_MAX - 10},
      {CoinAccount::Coins, CoinCause::Sale, 1000, INT_MAX - 10, INT_MAX},
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].serial, i + 1);
    EXPECT_EQ(all[i].account, want[i].account);
    EXPECT_EQ(all[i].cause, want[i].cause);
    EXPECT_EQ(all[i].amount, want[i].amount);
    EXPECT_EQ(all[i].before, want[i].before);
    EXPECT_EQ(all[i].after, want[i].after);
  }
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::FactoryCoin), 120);
  EXPECT_EQ(PrefManager::Coins(), INT_MAX);
  // The net is what really moved: the sale that hit the maximum added 10.
  EXPECT_EQ(CoinLedger::NetChange(CoinAccount::Coins), std::int64_t{INT_MAX} - 45000);
  EXPECT_EQ(CoinLedger::NetChange(CoinAccount::FactoryCoin), 120);
  // The given serial itself is left out, so 3 yields changes 4 and 5, and 5 yields none.
  EXPECT_EQ(Since(3).size(), 2u);
  EXPECT_EQ(Since(5).size(), 0u);
}

TEST_F(CoinLedgerTest, TheRingForgetsTheOldestButTheNetCountsEveryChange) {
  // Forty more changes than the ring can hold push out serials 1 to 40. Change i adds i coins, so
  // serial and amount agree in what is left.
  const int n = static_cast<int>(CoinLedger::kCapacity) + 40;
  for (int i = 1; i <= n; ++i) PrefManager::AddCoins(i, CoinCause::PurseCollected);
  const std::vector<CoinChange> kept = Since(0);
  ASSERT_EQ(kept.size(), CoinLedger::kCapacity);
  EXPECT_EQ(kept.front().serial, 41u);
  EXPECT_EQ(kept.front().amount, 41);
  EXPECT_EQ(kept.back().serial, static_cast<std::uint64_t>(n));
  // The sum of 1 to n still includes the forty forgotten changes, so the net cannot be rebuilt
  // from the ring.
  EXPECT_EQ(CoinLedger::NetChange(CoinAccount::Coins), std::int64_t{n} * (n + 1) / 2);
  EXPECT_EQ(PrefManager::Coins() - PrefManager::DEFAULT_COINS, CoinLedger::NetChange(CoinAccount::Coins));
}

// A credit a rule paid keeps the store and the ledger's net together; one written past the
// ledger shows as a difference between them.
TEST_F(CoinLedgerTest, ACreditFromNowhereShowsAgainstTheNet) {
  const std::int32_t start = PrefManager::Coins();
  PrefManager::AddCoins(150, CoinCause::VideoReward);
  EXPECT_EQ(PrefManager::Coins() - start, CoinLedger::NetChange(CoinAccount::Coins));
  // This writes the key straight into the store, so the balance moves and the net does not. The
  // gap between them is exactly the 50000 added.
  PlayerPrefs::SetInt(PrefManager::KEY_COINS, PrefManager::Coins() + 50000);
  EXPECT_EQ(PrefManager::Coins() - start - CoinLedger::NetChange(CoinAccount::Coins), 50000);
}

}  // namespace
}  // namespace rr
