/*
 * Checks the saved preferences from single values up to a store that is locked at start.
 * PrefManager adds defaults, coin limits and formatting on top of PlayerPrefs, which keeps values
 * in memory and flushes them to an SQLite file. Reads see a write at once, while the disk sees it
 * after a flush, so the tests look at both sides and reopen the store to act as a later run. Coin
 * counters register a callback with a game object and receive the formatted balance.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/world.h"
#include "engine/platform/player_prefs.h"
#include "game/foundation/coin_counters.h"
#include "game/foundation/pref_keys.h"
#include "game/foundation/pref_manager.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

// Each test gets an empty store file of its own in a fresh directory.
class PrefManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::Open(dir); }
  void TearDown() override { PlayerPrefs::Close(); }
  // What a later run of the game would read.
  void Relaunch() {
    // Closing first drops the values in memory, so later reads come from the file.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
  }
  // What is on disk right now, read beside the open store.
  bool OnDisk(const char* key) const { return PreferenceStore(dir / PlayerPrefs::FileName).HasKey(key); }

  // The path below is taken from temp, so temp must be declared first. It is then also destroyed
  // after dir.
  test::TempDirectory temp{"rr-found"};
  std::filesystem::path dir = temp.path();
  World world;
  LogCapture log;
};

TEST(FormatCoinsTest, UnitsRoundingAndBoundaries) {
  struct Case {
    std::int32_t coins;
    const char* text;
  };
  // The unit is chosen before rounding, so 999999 stays in thousands and prints as 1000.0K.
  // Negative balances are printed in full, without a unit. 1250000 is exactly 1.25 million and
  // rounds away from zero to 1.3M.
  const Case cases[] = {
      {0, "0"},           {999, "999"},        {-5, "-5"},           {-1000, "-1000"},
      {INT_MIN, "-2147483648"},
      {1000, "1.0K"},     {1500, "1.5K"},      {45000, "45.0K"},     {999999, "1000.0K"},
      {1050, "1.1K"},     // 1.05 read as the float's decimal, then half away from zero
      {1049, "1.0K"},     {999949, "999.9K"},  {999950, "1000.0K"},
      {1000000, "1.0M"},  {2500000, "2.5M"},   {1250000, "1.3M"},    {1249999, "1.2M"},
      {INT_MAX, "2147.5M"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrefManager::FormatCoins(c.coins), c.text) << c.coins;
}

TEST_F(PrefManagerTest, FreshStoreReadsTheCatalogueDefaultsWithoutWritingThem) {
  EXPECT_EQ(PrefManager::Coins(), 45000);
  EXPECT_EQ(PrefManager::Gems(), 0);
  EXPECT_EQ(PrefManager::Level(), 1);
  EXPECT_EQ(PrefManager::HighScore(), 0);
  EXPECT_EQ(PrefManager::Volume(), 1.0f);
  EXPECT_TRUE(PrefManager::IsMusicOn());
  EXPECT_EQ(PrefManager::SelectedMode(), "CollectRots");
  EXPECT_EQ(PrefManager::SelectedTheme(), "Night");
  EXPECT_EQ(PrefManager::SelectedWeather(), "Cloudy");
  // Reading returned the default of 45000 without creating the key, so reads alone leave the store
  // empty.
  EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
}

TEST_F(PrefManagerTest, InitializeSeedsAbsentKeysOnceAndFlushes) {
  // Written before Initialize, to show that seeding fills gaps and leaves existing values alone.
  PrefManager::SetSelectedTheme("Day");
  PrefManager::Initialize();
  // No Save is called here, so finding the keys on disk shows that Initialize flushes by itself.
  for (const char* key : {"Coins", "Gems", "Level", "HighScore", "Volume", "IsMusicOn", "SelectMode", "SelectTheme",
                          "SelectWeather"})
    EXPECT_TRUE(OnDisk(key)) << key;
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 45000);
  EXPECT_EQ(PlayerPrefs::GetInt("IsMusicOn"), 1);
  EXPECT_EQ(PrefManager::SelectedTheme(), "Day") << "an existing key keeps its value";
  PrefManager::SetCoins(120);
  // A second Initialize must not put the balance back to 45000, since it runs against a store that
  // is already in use.
  PrefManager::Initialize();
  EXPECT_EQ(PrefManager::Coins(), 120);
}

TEST_F(PrefManagerTest, WritesAreSeenAtOnceButReachDiskOnlyWithSave) {
  PrefManager::SetCoins(7);
  PrefManager::SetVolume(0.25f);
  EXPECT_EQ(PrefManager::Coins(), 7);
  // OnDisk reads the file through a second store, so it does not see the 7 that is still in
  // memory.
  EXPECT_FALSE(OnDisk("Coins"));
  PrefManager::Save();
  EXPECT_TRUE(OnDisk("Coins"));
  Relaunch();
  EXPECT_EQ(PrefManager::Coins(), 7);
  EXPECT_EQ(PrefManager::Volume(), 0.25f);
}

TEST_F(PrefManagerTest, BooleanIsTrueOnlyForExactlyOne) {
  const std::pair<std::int32_t, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto [stored, reads] : cases) {
    PlayerPrefs::SetInt("IsMusicOn", stored);
    EXPECT_EQ(PrefManager::IsMusicOn(), reads) << stored;
  }
  PrefManager::SetIsMusicOn(false);
  // The fallback of 9 would come back if the key were missing, so a 0 proves that false is stored
  // as a value.
  EXPECT_EQ(PlayerPrefs::GetInt("IsMusicOn", 9), 0);
}

TEST_F(PrefManagerTest, ValueOfAnotherTypeReadsAsTheDefault) {
  PlayerPrefs::SetString("Coins", "lots");
  PlayerPrefs::SetFloat("Level", 2.5f);
  // An integer 0 is not converted to a volume of 0.0. It counts as the wrong type and the volume
  // reads as 1.0.
  PlayerPrefs::SetInt("Volume", 0);
  PlayerPrefs::SetInt("SelectMode", 3);
  PlayerPrefs::SetString("IsMusicOn", "1");
  EXPECT_EQ(PrefManager::Coins(), 45000);
  EXPECT_EQ(PrefManager::Level(), 1);
  EXPECT_EQ(PrefManager::Volume(), 1.0f);
  EXPECT_EQ(PrefManager::SelectedMode(), "CollectRots");
  EXPECT_TRUE(PrefManager::IsMusicOn());
  // SetDefault sees the key as present whatever it holds.
  PrefManager::SetDefault("Coins", 5);
  EXPECT_EQ(PlayerPrefs::GetString("Coins"), "lots");
  // A value of the wrong type is replaced by the default without an error in the log.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(PrefManagerTest, SetDefaultAndDeleteWorkForAnyKeyText) {
  // Keys are data, so quotes, SQL text, line breaks and format marks have to come back unchanged
  // after a save and a reopen.
  const std::string keys[] = {"", " ", "Trigger_2_Player_Unlocked", "ключ 'x'; DROP TABLE prefs;--", "a\nb", "%s%n"};
  for (const std::string& key : keys) {
    PrefManager::SetDefault(key, 3);
    // The key exists by now, so the 4 is ignored and 3 is what the reopened store returns.
    PrefManager::SetDefault(key, 4);
  }
  PrefManager::SetDefault("f", 0.5f);
  PrefManager::SetDefault("s", std::string_view("v"));
  PrefManager::Save();
  Relaunch();
  for (const std::string& key : keys) EXPECT_EQ(PlayerPrefs::GetInt(key), 3) << key;
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s"), "v");
  // Deleting the key that contains SQL text removes that entry alone, as the check on keys[2]
  // shows. Deleting an absent key does nothing.
  PrefManager::DeleteKey(keys[3]);
  PrefManager::DeleteKey("never there");
  EXPECT_FALSE(PlayerPrefs::HasKey(keys[3]));
  EXPECT_TRUE(PlayerPrefs::HasKey(keys[2]));
  PrefManager::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey(keys[2]));
  // After DeleteAll the balance falls back to the default, as in a fresh store.
  EXPECT_EQ(PrefManager::Coins(), 45000);
}

TEST_F(PrefManagerTest, UnlockPointOfTypePlayerSharesKeysWithCharacterSelection) {
  EXPECT_EQ(PrefKeys::TriggerUnlocked(2, "Player"), "Trigger_2_Player_Unlocked");
  EXPECT_EQ(PrefKeys::TriggerProgress(4, "Pet"), "Trigger_4_Pet_Progress");
  // The same text comes out of two key builders, so unlocking through one is visible through the
  // other. Changing either format alone would separate the two and lose unlocks already saved.
  PlayerPrefs::SetInt(PrefKeys::TriggerUnlocked(2, "Player"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PlayerUnlocked(2)), 1);
  PlayerPrefs::SetInt(PrefKeys::PlayerProgress(3), 2);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::TriggerProgress(3, "Player")), 2);
  // The type is part of the key, so unlocking Player 2 leaves Tool 2 untouched.
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::TriggerUnlocked(2, "Tool")));
}

TEST_F(PrefManagerTest, UpdateCoinUIWritesEveryLiveCounterAndNeedsNone) {
  PrefManager::SetCoins(1500);
  PrefManager::UpdateCoinUI();  // no HUD, no menu
  EXPECT_TRUE(log.Entries().empty());

  GameObject* hud = GameObject::Create("UiManager");
  GameObject* menu = GameObject::Create("MainMenuManager");
  std::string hudText, menuText;
  // The game object says how long the counter lives, and the callback receives text that is
  // already formatted.
  CoinCounters::Register(*hud, [&](const std::string& t) { hudText = t; });
  CoinCounters::Register(*menu, [&](const std::string& t) { menuText = t; });
  PrefManager::UpdateCoinUI();
  EXPECT_EQ(hudText, "1.5K");
  EXPECT_EQ(menuText, "1.5K");

  // The counter is never unregistered by hand. Once its object is destroyed it is no longer
  // written or counted.
  Destroy(hud);
  world.Tick(0.02f);
  PrefManager::SetCoins(2500000);
  PrefManager::UpdateCoinUI();
  EXPECT_EQ(hudText, "1.5K") << "an unloaded HUD is not written";
  EXPECT_EQ(menuText, "2.5M");
  EXPECT_EQ(CoinCounters::Count(), 1u);
  CoinCounters::Unregister(*menu);
  EXPECT_EQ(CoinCounters::Count(), 0u);
}

// A balance near either end of the 32-bit range stops there: no credit wraps it negative and
// no debit wraps it positive.
TEST_F(PrefManagerTest, CoinsSaturateAtTheEndsOfTheirRange) {
  struct Case {
    std::int32_t stored;
    std::int64_t amount;
    std::int32_t result;
  };
  // INT_MAX - 3 plus 10 would pass the limit by 7 and is held at INT_MAX. The same holds at the
  // lower end, while 100 - 50 shows an ordinary debit.
  const Case cases[] = {
      {INT_MAX, 5, INT_MAX},         {INT_MAX - 3, 10, INT_MAX}, {INT_MAX, -1, INT_MAX - 1},
      {INT_MIN + 1, -10, INT_MIN},   {INT_MIN, -1, INT_MIN},     {100, -50, 50},
  };
  std::string counter;
  GameObject* hud = GameObject::Create("UiManager");
  CoinCounters::Register(*hud, [&](const std::string& t) { counter = t; });
  for (const Case& c : cases) {
    PrefManager::SetCoins(c.stored);
    PrefManager::AddCoins(c.amount, c.amount >= 0 ? CoinCause::VideoReward : CoinCause::RotBought);
    EXPECT_EQ(PrefManager::Coins(), c.result) << c.stored << " + " << c.amount;
    // Nobody calls UpdateCoinUI here, so AddCoins itself must refresh the counters, and with the
    // capped balance.
    EXPECT_EQ(counter, PrefManager::FormatCoins(c.result));
  }
}

// The store is locked by another connection while the game starts, plays and saves; once the
// lock goes, the saved balance is still there, with what was earned meanwhile on top.
TEST_F(PrefManagerTest, AStoreLockedWhileTheGameStartsKeepsItsBalance) {
  PrefManager::SetCoins(5000000);
  PrefManager::SetSelectedTheme("Day");
  // No Save is called before this, so closing the store has to carry the 5000000 to disk for the
  // end of the test to hold.
  Relaunch();
  PlayerPrefs::Close();

  sqlite3* other = nullptr;
  const std::string file = (dir / PlayerPrefs::FileName).string();
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // An exclusive transaction keeps other connections from reading as well as writing, so the next
  // Open cannot load the balance.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);

  PlayerPrefs::Open(dir);
  EXPECT_TRUE(PlayerPrefs::IsUnread());
  PrefManager::Initialize();  // seeds and flushes: the flush fails while the lock is held
  // Until the file can be read, the game plays with the default balance.
  EXPECT_EQ(PrefManager::Coins(), PrefManager::DEFAULT_COINS);
  // The 160 has to be remembered as a change. If the visible total of 45160 were saved instead,
  // the 5000000 would be lost.
  PrefManager::AddCoins(160, CoinCause::VideoReward);
  PrefManager::SetIsMusicOn(false);
  // The lock is still held, so this save cannot reach the file and the changes have to wait in
  // memory.
  PrefManager::Save();

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  // In exclusive locking mode SQLite keeps its file lock after the commit, so closing the
  // connection is what frees the store.
  sqlite3_close(other);
  // This save can read the file at last and puts the waiting changes on top of it: 5000000 + 160 =
  // 5000160.
  PrefManager::Save();
  EXPECT_FALSE(PlayerPrefs::IsUnread());
  EXPECT_EQ(PrefManager::Coins(), 5000160);

  Relaunch();
  EXPECT_EQ(PrefManager::Coins(), 5000160);
  // Values set during the lock win over the file, but seeded defaults do not. Music stays off, the
  // saved Day theme is not replaced by Night, and Level, which was never set, reads its default.
  EXPECT_FALSE(PrefManager::IsMusicOn());
  EXPECT_EQ(PrefManager::SelectedTheme(), "Day");
  EXPECT_EQ(PrefManager::Level(), PrefManager::DEFAULT_LEVEL);
}

}  // namespace
}  // namespace rr
