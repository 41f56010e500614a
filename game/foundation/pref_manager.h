#pragma once
// The front of the preference store for the game's core progress: the core keys with their
// defaults, typed reads and writes, the coin display text and the coin counters' refresh.
// Reads give the default while a key is absent, so nothing depends on Initialize having run.
// Writes are seen at once by every later read and reach disk with the next Save (by anyone).
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/foundation/coin_ledger.h"

namespace rr {

class PrefManager {
 public:
  PrefManager() = delete;

  static constexpr const char* KEY_COINS = "Coins";
  static constexpr const char* KEY_GEMS = "Gems";
  static constexpr const char* KEY_LEVEL = "Level";
  static constexpr const char* KEY_HIGHSCORE = "HighScore";
  static constexpr const char* KEY_VOLUME = "Volume";
  static constexpr const char* KEY_MUSIC = "IsMusicOn";
  static constexpr const char* KEY_MODE = "SelectMode";
  static constexpr const char* KEY_THEME = "SelectTheme";
  static constexpr const char* KEY_WEATHER = "SelectWeather";

  static constexpr std::int32_t DEFAULT_COINS = 45000;
  static constexpr std::int32_t DEFAULT_GEMS = 0;
  static constexpr std::int32_t DEFAULT_LEVEL = 1;
  static constexpr std::int32_t DEFAULT_HIGHSCORE = 0;
  static constexpr float DEFAULT_VOLUME = 1.0f;
  static constexpr bool DEFAULT_MUSIC_ON = true;
  static constexpr const char* DEFAULT_MODE = "CollectRots";
  static constexpr const char* DEFAULT_THEME = "Night";
  static constexpr const char* DEFAULT_WEATHER = "Cloudy";

  // The player's balance. Spenders check it first. Both writes go through the CoinLedger.
  static std::int32_t Coins();
  // Writes the balance outright (tests, tools; recorded as a Set). Call UpdateCoinUI after.
  static void SetCoins(std::int32_t value);
  // Adds amount (negative to spend) to the balance for the rule `cause` and refreshes the coin
  // counters. The balance saturates at the 32-bit range instead of wrapping, and while the
  // store's file is unread the amount lands on the balance the file holds once it is read.
  static void AddCoins(std::int64_t amount, CoinCause cause);
  static std::int32_t Gems();
  static void SetGems(std::int32_t value);
  static std::int32_t Level();
  static void SetLevel(std::int32_t value);
  static std::int32_t HighScore();
  static void SetHighScore(std::int32_t value);
  static float Volume();  // sound-effect volume, 0 to 1
  static void SetVolume(float value);
  static bool IsMusicOn();
  static void SetIsMusicOn(bool value);
  // The selected mode is also the scene the menu loads for it.
  static std::string SelectedMode();
  static void SetSelectedMode(std::string_view value);
  static std::string SelectedTheme();
  static void SetSelectedTheme(std::string_view value);
  static std::string SelectedWeather();
  static void SetSelectedWeather(std::string_view value);

  // Writes each absent core key with its default, in catalogue order, then flushes.
  static void Initialize();
  // Write only when the key is absent; no flush.
  static void SetDefault(std::string_view key, std::int32_t value);
  static void SetDefault(std::string_view key, float value);
  static void SetDefault(std::string_view key, std::string_view value);
  static void Save();
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Every coin amount on screen: "999", "-5", "1.5K", "1000.0K", "2.5M". One decimal, halves
  // away from zero; 1,000 and 1,000,000 already take the next unit.
  static std::string FormatCoins(std::int32_t coins);
  // Writes FormatCoins(Coins) into the coin counters that exist now (see CoinCounters).
  static void UpdateCoinUI();

 private:
  static void SetInt(std::string_view key, std::int32_t value);
  static std::int32_t GetInt(std::string_view key, std::int32_t def);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float def);
  static void SetString(std::string_view key, std::string_view val);
  static std::string GetString(std::string_view key, std::string_view d);
  // Stored as 1 or 0; reads true only for exactly 1.
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key, bool def);
};

}  // namespace rr
