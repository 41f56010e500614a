#pragma once
// Key-value preferences in one SQLite file: 32-bit ints, floats and strings under
// case-sensitive keys. Writes are visible at once and reach the file only on Save(), which is
// one durable transaction: after a crash or power loss the file holds, whole, the last Save
// that returned true or the one under way. Main thread only.
//
// What happens when the file is not as it should be:
// - It cannot be read at start (another process holds it locked past a two-second wait, the
//   directory is read-only for a while): play goes on from defaults with one warning, and
//   IsUnread() says so. Nothing is written to the file until it has been read; every Save
//   tries to read it again. When it is read at last, its rows come back under the changes made
//   meanwhile: a Set or Delete replaces the file's value, an AddInt lands on the file's value,
//   and a SetDefault yields to it, so a default balance never replaces a real one.
// - A single row holds a value that does not fit its kind (text or a blob where an int
//   belongs, an int past 32 bits): that row is skipped with one warning, its key reads its
//   default, and the rest loads.
// - SQLite reports the file damaged, or it is not a store of this game: it is renamed to
//   <file>.corrupt-<n> (n one past the newest such copy) with one warning and the store starts
//   empty. Only the newest three copies are kept.
// - A read-only -shm or -wal left beside a writable file by an earlier run is replaced when no
//   other process has the store open, with one log line.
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

  // Reads the store at file if there is one (see above for files that are damaged or cannot be
  // read). The file (and its directory) is only created by the first Save with something to
  // write.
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

  // Adds amount (negative to take away) to the int under key, or to defaultValue when the key
  // holds no int, saturating at the 32-bit range; returns the new value. While the file is
  // unread the sum is kept as a sum and lands on the file's value once it is read.
  std::int32_t AddInt(std::string_view key, std::int64_t amount, std::int32_t defaultValue = 0);
  // Writes value only where key is absent. While the file is unread a value the file holds for
  // key wins once it is read.
  void SetDefault(std::string_view key, PreferenceValue value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every change since the last successful Save in one transaction. False when the
  // file cannot be written (full disk, no directory, I/O error): the failure is logged once
  // until a Save succeeds again, and the changes stay pending for the next Save.
  bool Save();
  bool HasUnsavedChanges() const;

  const std::filesystem::path& File() const;
  // True while an existing file has not been read yet (see above); false for a store in memory.
  bool IsUnread() const;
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
