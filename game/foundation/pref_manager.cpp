/*
 * Passes the game's core settings and balances to PlayerPrefs under fixed keys, with each typed
 * getter supplying its own default while the key is absent. Coins differ on the write side:
 * SetCoins and AddCoins go through CoinLedger, while Coins reads the store directly. AddCoins then
 * has UpdateCoinUI read the balance back, format it and pass the text to the coin counters. Of the
 * functions here, just Initialize and Save ask for a flush, so a caller whose change must outlive
 * the process calls Save after it.
 */
#include "game/foundation/pref_manager.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/player_prefs.h"
#include "game/foundation/coin_counters.h"

namespace rr {
namespace {

// value rendered like "{0:0.0}" of the float: first to 7 significant digits, as the float's
// own decimal reading, then to one decimal with halves away from zero. So 1050 / 1000 shows
// as 1.1 although the float below it is 1.04999995.
std::string OneDecimal(float value) {
  char buf[32];
  // Gives seven significant digits in a fixed layout: the first digit at p[0], the point at p[1],
  // six digits at p[2] to p[7] and the signed exponent from p[9]. The parsing below depends on it,
  // so format and indexes change together, and value must be finite.
  std::snprintf(buf, sizeof buf, "%.6e", static_cast<double>(value));
  // buf: [-]d.dddddde[+-]xx
  const bool negative = buf[0] == '-';
  const char* p = buf + (negative ? 1 : 0);
  std::uint64_t digits = static_cast<std::uint64_t>(p[0] - '0');
  for (int i = 2; i < 8; ++i) digits = digits * 10 + static_cast<std::uint64_t>(p[i] - '0');
  const int exponent = std::atoi(p + 9);
  // value = digits * 10^(exponent - 6); tenths = digits * 10^(exponent - 5).
  int shift = exponent - 5;
  std::uint64_t tenths = digits;
  if (shift >= 0) {
    // Multiplying only while tenths is below 2^60 keeps the product within 64 bits.
    for (int i = 0; i < shift && tenths < (1ull << 60); ++i) tenths *= 10;
  } else if (shift < -19) {
    // The divisor would be 10^20 or more, which does not fit in 64 bits; seven digits divided by
    // that round to 0 anyway.
    tenths = 0;
  } else {
    std::uint64_t div = 1;
    for (int i = 0; i < -shift; ++i) div *= 10;
    // Rounds halves up on the magnitude: 1.05 has digits 1050000, shift -5 and div 100000, so the
    // quotient 10 with remainder 50000 becomes 11 and prints as 1.1.
    tenths = digits / div + (digits % div * 2 >= div ? 1 : 0);
  }
  // A negative value that rounds to zero loses its sign: -0.04 prints as 0.0.
  std::string out = negative && tenths != 0 ? "-" : "";
  out += std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  return out;
}

}  // namespace

void PrefManager::SetInt(std::string_view key, std::int32_t value) { PlayerPrefs::SetInt(key, value); }
std::int32_t PrefManager::GetInt(std::string_view key, std::int32_t def) { return PlayerPrefs::GetInt(key, def); }
void PrefManager::SetFloat(std::string_view key, float value) { PlayerPrefs::SetFloat(key, value); }
float PrefManager::GetFloat(std::string_view key, float def) { return PlayerPrefs::GetFloat(key, def); }
void PrefManager::SetString(std::string_view key, std::string_view val) { PlayerPrefs::SetString(key, val); }
std::string PrefManager::GetString(std::string_view key, std::string_view d) { return PlayerPrefs::GetString(key, d); }
void PrefManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }
bool PrefManager::GetBool(std::string_view key, bool def) { return GetInt(key, def ? 1 : 0) == 1; }

std::int32_t PrefManager::Coins() { return GetInt(KEY_COINS, DEFAULT_COINS); }
void PrefManager::SetCoins(std::int32_t value) { CoinLedger::Set(CoinAccount::Coins, value); }
std::int32_t PrefManager::Gems() { return GetInt(KEY_GEMS, DEFAULT_GEMS); }
void PrefManager::SetGems(std::int32_t value) { SetInt(KEY_GEMS, value); }
std::int32_t PrefManager::Level() { return GetInt(KEY_LEVEL, DEFAULT_LEVEL); }
void PrefManager::SetLevel(std::int32_t value) { SetInt(KEY_LEVEL, value); }
std::int32_t PrefManager::HighScore() { return GetInt(KEY_HIGHSCORE, DEFAULT_HIGHSCORE); }
void PrefManager::SetHighScore(std::int32_t value) { SetInt(KEY_HIGHSCORE, value); }
float PrefManager::Volume() { return GetFloat(KEY_VOLUME, DEFAULT_VOLUME); }
void PrefManager::SetVolume(float value) { SetFloat(KEY_VOLUME, value); }
bool PrefManager::IsMusicOn() { return GetBool(KEY_MUSIC, DEFAULT_MUSIC_ON); }
void PrefManager::SetIsMusicOn(bool value) { SetBool(KEY_MUSIC, value); }
std::string PrefManager::SelectedMode() { return GetString(KEY_MODE, DEFAULT_MODE); }
void PrefManager::SetSelectedMode(std::string_view value) { SetString(KEY_MODE, value); }
std::string PrefManager::SelectedTheme() { return GetString(KEY_THEME, DEFAULT_THEME); }
void PrefManager::SetSelectedTheme(std::string_view value) { SetString(KEY_THEME, value); }
std::string PrefManager::SelectedWeather() { return GetString(KEY_WEATHER, DEFAULT_WEATHER); }
void PrefManager::SetSelectedWeather(std::string_view value) { SetString(KEY_WEATHER, value); }

void PrefManager::Initialize() {
  SetDefault(KEY_COINS, DEFAULT_COINS);
  SetDefault(KEY_GEMS, DEFAULT_GEMS);
  SetDefault(KEY_LEVEL, DEFAULT_LEVEL);
  SetDefault(KEY_HIGHSCORE, DEFAULT_HIGHSCORE);
  SetDefault(KEY_VOLUME, DEFAULT_VOLUME);
  // Stored as the int 1 or 0, the form GetBool compares with 1.
  SetDefault(KEY_MUSIC, DEFAULT_MUSIC_ON ? 1 : 0);
  SetDefault(KEY_MODE, std::string_view(DEFAULT_MODE));
  SetDefault(KEY_THEME, std::string_view(DEFAULT_THEME));
  SetDefault(KEY_WEATHER, std::string_view(DEFAULT_WEATHER));
  Save();
}

void PrefManager::SetDefault(std::string_view key, std::int32_t value) { PlayerPrefs::SetDefault(key, value); }
void PrefManager::SetDefault(std::string_view key, float value) { PlayerPrefs::SetDefault(key, value); }
void PrefManager::SetDefault(std::string_view key, std::string_view value) {
  PlayerPrefs::SetDefault(key, std::string(value));
}

void PrefManager::Save() { PlayerPrefs::Save(); }
void PrefManager::DeleteKey(std::string_view key) { PlayerPrefs::DeleteKey(key); }
void PrefManager::DeleteAll() { PlayerPrefs::DeleteAll(); }

std::string PrefManager::FormatCoins(std::int32_t coins) {
  // The unit is picked before rounding, so 999999 becomes 999.999 and prints as 1000.0K, not 1.0M.
  // A negative amount fails both tests and is written in full, as -5000.
  if (coins >= 1000000) return OneDecimal(static_cast<float>(coins) / 1000000.0f) + "M";
  if (coins >= 1000) return OneDecimal(static_cast<float>(coins) / 1000.0f) + "K";
  return std::to_string(coins);
}

void PrefManager::UpdateCoinUI() { CoinCounters::Refresh(FormatCoins(Coins())); }

void PrefManager::AddCoins(std::int64_t amount, CoinCause cause) {
  // The ledger changes first because UpdateCoinUI reads the balance back through Coins.
  CoinLedger::Change(CoinAccount::Coins, cause, amount);
  UpdateCoinUI();
}

}  // namespace rr
