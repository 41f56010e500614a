/*
 * Forwards static preference calls to one process-wide store that starts in memory on first use
 * and is replaced by a file-backed one in Open. Saving an unopened store that has changes opens
 * the file first, and closing drops the store, so the next access starts again in memory.
 */
#include "engine/platform/player_prefs.h"

#include <memory>

#include "engine/platform/data_directory.h"

namespace rr {
namespace {

struct Facade {
  std::unique_ptr<PreferenceStore> store;
  bool opened = false;
};

Facade& State() {
  static Facade facade;
  return facade;
}

}  // namespace

PreferenceStore& PlayerPrefs::Store() {
  Facade& f = State();
  if (!f.store) f.store = std::make_unique<PreferenceStore>(std::filesystem::path());
  return *f.store;
}

void PlayerPrefs::Open(const std::filesystem::path& directory, PreferenceStore::Options options) {
  Facade& f = State();
  if (f.opened) Close();
  auto next = std::make_unique<PreferenceStore>(directory / FileName, std::move(options));
  // Must run before the assignment below, which destroys the old store and the changes it holds.
  if (f.store) f.store->CopyUnsavedChangesTo(*next);
  f.store = std::move(next);
  f.opened = true;
}

bool PlayerPrefs::Close() {
  // Comes before the reset, and may itself open the file when an in-memory store has changes.
  const bool saved = Save();
  Facade& f = State();
  f.store.reset();
  f.opened = false;
  return saved;
}

bool PlayerPrefs::IsOpen() { return State().opened; }

bool PlayerPrefs::Save() {
  Facade& f = State();
  if (!f.opened) {
    if (!f.store || !f.store->HasUnsavedChanges()) return true;
    // Replaces f.store, so the save below goes to the file-backed store; f stays valid because it
    // refers to the static.
    Open(DataDirectory::Get());
  }
  return f.store->Save();
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
std::int32_t PlayerPrefs::AddInt(std::string_view key, std::int64_t amount, std::int32_t defaultValue) {
  return Store().AddInt(key, amount, defaultValue);
}
void PlayerPrefs::SetDefault(std::string_view key, PreferenceValue value) {
  Store().SetDefault(key, std::move(value));
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
// Bypasses Store() so that asking does not create a store; with none the answer is false.
bool PlayerPrefs::IsUnread() { return State().store && State().store->IsUnread(); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

}  // namespace rr
