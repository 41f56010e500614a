#pragma once
// Key-value preferences in one SQLite file: 32-bit ints, floats and strings under
// case-sensitive keys. Writes are visible at once and reach the file only on Save(), which is
// one durable transaction: after a crash or power loss the file holds, whole, the last Save
// that returned true or the one under way. Main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rr {

using PreferenceValue = std::variant<std::int32_t, float, std::string>;

class PreferenceStore {
 public:
  struct Options {
    std::string vfs;  // SQLite VFS name; empty for the default (tests pass FaultInjectingVfs)
  };

  // Reads the store at file if there is one. A file that is not a readable store is renamed
  // to <file>.corrupt-<n> with one warning and the store starts empty. A file that exists but
  // cannot be read right now is retried on Save, which keeps every change made meanwhile.
  // The file (and its directory) is only created by the first Save with something to write.
  // An empty path keeps the store in memory; its Save writes nothing and returns false.
  explicit PreferenceStore(std::filesystem::path file, Options options = {});
  ~PreferenceStore();  // does not save
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A Get on a missing key, or on a key holding another type, returns defaultValue.
  void SetInt(std::string_view key, std::int32_t value);
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful Save in one transaction. False when the
  // file cannot be written (full disk, no directory, I/O error): the failure is logged once
  // until a Save succeeds again, and the changes stay pending for the next Save.
  bool Save();
  bool HasUnsavedChanges() const;

  const std::filesystem::path& File() const;
  // Every key and value, sorted by key (for dumps and inspection).
  std::vector<std::pair<std::string, PreferenceValue>> Entries() const;
  // Replays this store's unsaved changes onto target, as if they had been made there.
  void CopyUnsavedChangesTo(PreferenceStore& target) const;

  static constexpr std::int32_t SchemaVersion = 1;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
