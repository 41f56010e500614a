#pragma once
// The game's preferences, one store for the whole process (main thread only).
//
// The runtime calls Open(DataDirectory::Get()) at start and Close() at quit; Save also runs on
// pause. Until Open is called the values live in memory only, and the first Save that has
// something to write opens <DataDirectory::Get()>/prefs.db: values already in that file are
// read and meet the changes made in memory as PreferenceStore describes. Open carries unsaved
// changes of that in-memory store over into the opened one; opening while another file is open
// saves and closes it first.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/preference_store.h"

namespace rr {

class PlayerPrefs {
 public:
  static constexpr const char* FileName = "prefs.db";

  // Reads <directory>/prefs.db if it exists; the directory is created on the first Save.
  static void Open(const std::filesystem::path& directory, PreferenceStore::Options options = {});
  // Saves, then forgets the store: the next call starts in memory again. False if Save failed.
  static bool Close();
  static bool IsOpen();

  static void SetInt(std::string_view key, std::int32_t value);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static std::int32_t AddInt(std::string_view key, std::int64_t amount, std::int32_t defaultValue = 0);
  static void SetDefault(std::string_view key, PreferenceValue value);
  static bool HasKey(std::string_view key);
  // True while the opened file exists but could not be read yet (the game plays on defaults).
  static bool IsUnread();
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // See PreferenceStore::Save. True without touching disk when nothing changed.
  static bool Save();

  // The current store, for dumps and inspection.
  static PreferenceStore& Store();
};

}  // namespace rr
