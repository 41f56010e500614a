#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "engine/core/debug.h"
#include "engine/math/mathf.h"
#include "engine/platform/data_directory.h"

namespace rr {
namespace {

// Stamped into the file header, so a database of any other program reads as not ours.
constexpr int ApplicationId = 0x52527066;  // "RRpf"
constexpr int BusyTimeoutMs = 500;         // another running copy of the game holds the lock
constexpr int LoadBusyTimeoutMs = 2000;    // at start-up, before play, a longer wait is fine
constexpr std::size_t KeptDamagedCopies = 3;      // older <file>.corrupt-N copies are removed
constexpr std::size_t MaxLoggedKeyBytes = 64;
constexpr const char* SchemaSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
// Files SQLite may keep beside the store; they travel with it when it is moved aside.
constexpr const char* SiblingSuffixes[] = {"-wal", "-shm", "-journal"};

enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
using ValueMap = std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>>;

// How a change made in memory meets the file's value for the same key when the file is read
// after the change (only while an existing file could not be read yet; see inSync).
enum class Merge {
  Replace,  // Set or Delete: the player's own choice wins over the file
  Add,      // AddInt: the file's value plus the sum added meanwhile
  Default,  // SetDefault: the file's value wins; the default stands only where it has none
};
struct Pending {
  Merge merge = Merge::Replace;
  std::int64_t added = 0;  // Merge::Add: the sum added since the change began
};
using PendingMap = std::unordered_map<std::string, Pending, KeyHash, std::equal_to<>>;


// Keys go into log lines bounded and with control bytes shown as '?'.
std::string Printable(std::string_view key) {
  std::string out(key.substr(0, MaxLoggedKeyBytes));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (key.size() > MaxLoggedKeyBytes) out += "...";
  return out;
}

// How opening the file went: a damaged file is moved aside, an unavailable one retried later.
enum class OpenResult { Ok, Damaged, Unavailable };

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Finalize(); }
  void Finalize() {
    sqlite3_finalize(handle);
    handle = nullptr;
  }
  int Prepare(sqlite3* db, const char* sql) {
    Finalize();
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &handle, nullptr);
  }
  // Runs a statement that returns no rows and readies it for the next use.
  int Run() {
    int rc = sqlite3_step(handle);
    sqlite3_reset(handle);
    sqlite3_clear_bindings(handle);
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
  }
};

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// True when a process other than this one holds a POSIX lock anywhere in path (SQLite's
// connections lock the store and its -shm while they are open). Only asked when a stale file
// is found, since closing this descriptor drops this process's own locks on the file.
bool LockedByAnotherProcess(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  const bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

void SyncDirectory(const std::filesystem::path& directory) {
  // The rename that publishes a new store only survives power loss once its directory is synced.
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

struct PreferenceStore::Impl {
  std::filesystem::path file;
  Options options;

  sqlite3* db = nullptr;
  Statement upsert, remove, clear, begin, commit;

  ValueMap values;
  PendingMap dirty;           // keys set or deleted since the last successful Save
  bool clearPending = false;  // DeleteAll since the last successful Save
  // The file's rows are known to match values minus the pending changes. False while an
  // existing file has not been read: nothing is written to it until it has been, and reading
  // it merges its rows under the pending changes, each as its Merge says.
  bool inSync = false;
  bool carried = false;  // the damaged file's rows were kept in memory (HandleDamage says so)
  bool failureLogged = false;

  const char* Vfs() const { return options.vfs.empty() ? nullptr : options.vfs.c_str(); }
  std::string Name() const { return file.string(); }

  // Once the file has been read every change simply replaces what it holds.
  Pending& Touch(std::string_view key, Merge merge = Merge::Replace) {
    auto it = dirty.find(key);
    if (it == dirty.end())
      it = dirty.emplace(std::string(key), Pending{inSync ? Merge::Replace : merge, 0}).first;
    else if (merge == Merge::Replace || inSync)
      it->second = Pending{};
    return it->second;
  }

  void Store(std::string_view key, PreferenceValue value) {
    if (auto it = values.find(key); it != values.end())
      it->second = std::move(value);
    else
      values.emplace(std::string(key), std::move(value));
  }

  void Set(std::string_view key, PreferenceValue value) {
    Store(key, std::move(value));
    Touch(key);
  }

  std::int32_t Add(std::string_view key, std::int64_t amount, std::int32_t defaultValue) {
    const auto* current = Find<std::int32_t>(key);
    const bool retyped = !current && values.contains(key);
    const std::int32_t result = Mathf::SaturatingAdd(current ? *current : defaultValue, amount);
    Store(key, result);
    Pending& pending = Touch(key, retyped ? Merge::Replace : Merge::Add);
    if (pending.merge == Merge::Default) pending.merge = Merge::Add;
    // A sum past the 32-bit range saturates on the file's value anyway; bounded so it never wraps.
    constexpr std::int64_t Bound = std::int64_t{1} << 40;
    if (pending.merge == Merge::Add) pending.added = std::clamp(pending.added + amount, -Bound, Bound);
    return result;
  }

  void SetDefault(std::string_view key, PreferenceValue value) {
    if (values.contains(key)) return;
    Store(key, std::move(value));
    Touch(key, Merge::Default);
  }

  // The file has been read at last: its rows come back under the changes made meanwhile, so a
  // default balance written before the read never replaces the balance the file holds.
  void MergeUnderPending(ValueMap& loaded) {
    for (auto& [key, fileValue] : loaded) {
      auto pending = dirty.find(key);
      if (pending == dirty.end()) {
        Store(key, std::move(fileValue));
        continue;
      }
      switch (pending->second.merge) {
        case Merge::Replace: break;
        case Merge::Default:
          Store(key, std::move(fileValue));
          dirty.erase(pending);
          break;
        case Merge::Add:
          if (const auto* i = std::get_if<std::int32_t>(&fileValue))
            Store(key, Mathf::SaturatingAdd(*i, pending->second.added));
          break;
      }
    }
    for (auto& entry : dirty) entry.second = Pending{};
  }

  template <class T>
  const T* Find(std::string_view key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }

  // ---- the connection

  void Disconnect() {
    for (Statement* s : {&upsert, &remove, &clear, &begin, &commit}) s->Finalize();
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  OpenResult Fail(int rc, std::string* error) {
    *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Disconnect();
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  }

  OpenResult Damaged(std::string reason, std::string* error) {
    *error = std::move(reason);
    Disconnect();
    return OpenResult::Damaged;
  }

  // One row of the prefs table. A row whose value does not fit its kind (text where an int
  // belongs, a blob, an int past 32 bits, an unknown kind) is skipped with one warning: its key
  // reads its default and every other row still loads.
  static std::optional<PreferenceValue> ReadRow(sqlite3_stmt* row, std::string* key) {
    auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    key->assign(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const int kind = sqlite3_column_int(row, 1);
    const int type = sqlite3_column_type(row, 2);
    if (kind == KindInt && type == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(row, 2);
      if (v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max())
        return PreferenceValue(static_cast<std::int32_t>(v));
    } else if (kind == KindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
      return PreferenceValue(static_cast<float>(sqlite3_column_double(row, 2)));
    } else if (kind == KindFloat && type == SQLITE_NULL) {
      return PreferenceValue(std::numeric_limits<float>::quiet_NaN());  // a bound NaN reads NULL
    } else if (kind == KindString && type == SQLITE_TEXT) {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
      return PreferenceValue(
          std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
    }
    static constexpr const char* TypeNames[] = {"?", "integer", "real", "text", "blob", "null"};
    Debug::LogWarning("preferences: skipped the value under key \"" + Printable(*key) +
                      "\" (a " + TypeNames[std::clamp(type, 0, 5)] + " that does not fit kind " +
                      std::to_string(kind) + "); the key reads its default");
    return std::nullopt;
  }

  int QueryInt(const char* sql, int* out) {
    Statement query;
    int rc = query.Prepare(db, sql);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(query.handle);
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    *out = sqlite3_column_int(query.handle, 0);
    return SQLITE_OK;
  }

  // Opens the existing file, checks it is a sound store of ours and, unless inSync, merges its
  // rows under the pending changes.
  OpenResult OpenExisting(std::string* error, int busyTimeoutMs = BusyTimeoutMs) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) == 0 && !ec)
      return Damaged("the file is empty", error);
    RecoverStaleCompanions();
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, Vfs());
    if (rc != SQLITE_OK) return Fail(rc, error);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);

    // The checks below always compile on a sound file: a plain error in them is the file's own
    // (a header naming a schema format SQLite does not know), and waiting would never read it.
    auto checkFailed = [&](int rc) {
      if ((rc & 0xff) == SQLITE_ERROR) return Damaged(sqlite3_errmsg(db), error);
      return Fail(rc, error);
    };
    int applicationId = 0, userVersion = 0;
    if ((rc = QueryInt("PRAGMA application_id", &applicationId)) != SQLITE_OK ||
        (rc = QueryInt("PRAGMA user_version", &userVersion)) != SQLITE_OK)
      return checkFailed(rc);
    if (applicationId != ApplicationId || userVersion != SchemaVersion)
      return Damaged("it is not a preference file of this game", error);

    {
      Statement check;
      // The full check, not the quick one: only it sees rows out of key order, which look up
      // wrongly, so a later write would add a second row for a key instead of replacing it.
      // The store is a few pages; checking it costs nothing that shows.
      if ((rc = check.Prepare(db, "PRAGMA integrity_check(1)")) != SQLITE_OK) return checkFailed(rc);
      rc = sqlite3_step(check.handle);
      if (rc != SQLITE_ROW) return checkFailed(rc);
      auto verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
      if (!verdict || std::string_view(verdict) != "ok")
        return Damaged(std::string("integrity check: ") + (verdict ? verdict : "no answer"), error);
    }

    // A store with our stamp but other columns fails here, and counts as damaged. Nothing has
    // been written to the file yet, so what is moved aside is exactly what was found.
    Statement select;
    if ((rc = select.Prepare(db, "SELECT key, kind, value FROM prefs")) != SQLITE_OK ||
        (rc = upsert.Prepare(
             db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)")) !=
            SQLITE_OK ||
        (rc = remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1")) != SQLITE_OK ||
        (rc = clear.Prepare(db, "DELETE FROM prefs")) != SQLITE_OK ||
        (rc = begin.Prepare(db, "BEGIN IMMEDIATE")) != SQLITE_OK ||
        (rc = commit.Prepare(db, "COMMIT")) != SQLITE_OK) {
      if ((rc & 0xff) == SQLITE_ERROR) return Damaged(sqlite3_errmsg(db), error);
      return Fail(rc, error);
    }

    ValueMap loaded;
    while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
      std::string key;
      if (auto value = ReadRow(select.handle, &key))
        loaded.emplace(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) return Fail(rc, error);
    // A header asking for a newer SQLite to write the file (a damaged write-version byte) reads
    // but never takes a save, though the file may be written. What it holds is kept in memory,
    // so the fresh file that takes its place after it is moved aside starts with it. (A file
    // the system keeps read-only is only unavailable for now.)
    if (sqlite3_db_readonly(db, "main") == 1 && ::access(file.c_str(), W_OK) == 0) {
      if (!inSync && !clearPending) MergeUnderPending(loaded);
      carried = true;
      return Damaged("it can be read but not written", error);
    }

    // WAL: a commit is one append and one fsync of the log, and a torn append is discarded by
    // its checksums. With synchronous=FULL that fsync happens before COMMIT returns, so an
    // acknowledged Save survives power loss, not only a crash.
    int journalIsWal = 0;
    {
      Statement mode;
      if ((rc = mode.Prepare(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return Fail(rc, error);
      rc = sqlite3_step(mode.handle);
      if (rc != SQLITE_ROW) return Fail(rc, error);
      auto answer = reinterpret_cast<const char*>(sqlite3_column_text(mode.handle, 0));
      journalIsWal = answer && std::string_view(answer) == "wal";
    }
    if (!journalIsWal) {
      *error = "cannot switch the journal to WAL";
      Disconnect();
      return OpenResult::Unavailable;
    }
    // The log is folded back into the file every few hundred kilobytes and trimmed after, so
    // it never sits on the device at its 4 MB default.
    if ((rc = sqlite3_exec(db,
                           "PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=100;"
                           " PRAGMA journal_size_limit=524288",
                           nullptr, nullptr, nullptr)) != SQLITE_OK)
      return Fail(rc, error);

    if (!inSync && !clearPending) MergeUnderPending(loaded);
    inSync = true;
    return OpenResult::Ok;
  }

  // Builds an empty store beside the file and renames it into place, so the file name only
  // ever holds a complete store (never the empty file a crash during creation would leave).
  bool CreateFile(std::string* error) {
    if (!DataDirectory::Create(file.parent_path(), error)) return false;
    const std::filesystem::path fresh = WithSuffix(file, ".new");
    std::error_code ignored;
    std::filesystem::remove(fresh, ignored);
    for (const char* suffix : SiblingSuffixes)
      std::filesystem::remove(WithSuffix(fresh, suffix), ignored);

    sqlite3* created = nullptr;
    int rc =
        sqlite3_open_v2(fresh.c_str(), &created, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, Vfs());
    if (rc == SQLITE_OK) {
      const std::string sql =
          std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; BEGIN; ") + SchemaSql +
          "; PRAGMA application_id=" + std::to_string(ApplicationId) +
          "; PRAGMA user_version=" + std::to_string(SchemaVersion) + "; COMMIT;";
      rc = sqlite3_exec(created, sql.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK)
      *error = "cannot create " + fresh.string() + ": " + sqlite3_errmsg(created);
    // Closing the only connection checkpoints the log into the file and syncs it.
    if (sqlite3_close(created) != SQLITE_OK && rc == SQLITE_OK) {
      rc = SQLITE_IOERR;
      *error = "cannot finish " + fresh.string();
    }
    if (rc != SQLITE_OK) return false;

    // Companions of a file that is gone belong to no store: SQLite would replay an orphaned log
    // into the new file and bring back what was deleted with it.
    for (const char* suffix : SiblingSuffixes)
      std::filesystem::remove(WithSuffix(file, suffix), ignored);
    std::error_code ec;
    std::filesystem::rename(fresh, file, ec);
    if (ec) {
      *error = "cannot rename " + fresh.string() + ": " + ec.message();
      return false;
    }
    SyncDirectory(DirectoryOf(file));
    return true;
  }

  // Renames the file and its companions to <file>.corrupt-<n>, n one past the newest copy there
  // is, for someone to look at later. Only the newest KeptDamagedCopies are kept, so there is
  // always a name to move to.
  bool MoveAside(std::filesystem::path* movedTo, std::string* error) {
    const std::filesystem::path directory = DirectoryOf(file);
    const std::string prefix = file.filename().string() + ".corrupt-";
    std::vector<std::uint64_t> copies;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!name.starts_with(prefix)) continue;
      const char* first = name.data() + prefix.size();
      const char* last = name.data() + name.size();
      std::uint64_t n = 0;
      auto [stop, parsed] = std::from_chars(first, last, n);
      if (parsed == std::errc() && stop == last && stop != first) copies.push_back(n);
    }
    if (ec) {
      *error = "cannot list " + directory.string() + ": " + ec.message();
      return false;
    }
    std::sort(copies.begin(), copies.end());
    const std::uint64_t next = copies.empty() ? 1 : copies.back() + 1;
    if (next == 0) {
      *error = "no free name beside it";
      return false;
    }
    const std::filesystem::path target = CopyName(next);
    std::filesystem::rename(file, target, ec);
    if (ec) {
      *error = "cannot rename it: " + ec.message();
      return false;
    }
    for (const char* suffix : SiblingSuffixes) {
      const std::filesystem::path sibling = WithSuffix(file, suffix);
      if (std::filesystem::exists(sibling, ec))
        std::filesystem::rename(sibling, WithSuffix(target, suffix), ec);
    }
    const std::size_t older = copies.size() >= KeptDamagedCopies - 1
                                  ? copies.size() - (KeptDamagedCopies - 1)
                                  : 0;
    for (std::size_t i = 0; i < older; ++i) {
      const std::filesystem::path old = CopyName(copies[i]);
      std::filesystem::remove(old, ec);
      for (const char* suffix : SiblingSuffixes) std::filesystem::remove(WithSuffix(old, suffix), ec);
    }
    SyncDirectory(directory);
    *movedTo = target;
    return true;
  }

  std::filesystem::path CopyName(std::uint64_t n) const {
    return WithSuffix(file, ".corrupt-" + std::to_string(n));
  }

  // A run against a read-only store leaves its -shm (and maybe -wal) read-only, and once the
  // store is writable again SQLite refuses every write ("attempt to write a readonly
  // database"). With no other connection on the store the -shm is only a cache of the log, so
  // it is removed; a read-only log may hold commits, so it becomes a writable copy of itself.
  void RecoverStaleCompanions() {
    if (::access(file.c_str(), W_OK) != 0) return;  // a read-only store is read as it is
    const std::filesystem::path shm = WithSuffix(file, "-shm"), wal = WithSuffix(file, "-wal");
    auto readOnly = [](const std::filesystem::path& p) {
      return ::access(p.c_str(), F_OK) == 0 && ::access(p.c_str(), W_OK) != 0;
    };
    const bool staleShm = readOnly(shm), staleWal = readOnly(wal);
    if (!staleShm && !staleWal) return;
    if (LockedByAnotherProcess(file) || LockedByAnotherProcess(shm)) return;
    std::error_code ec;
    if (staleWal) {
      const std::filesystem::path copy = WithSuffix(wal, ".new");
      std::filesystem::copy_file(wal, copy, std::filesystem::copy_options::overwrite_existing, ec);
      if (!ec) std::filesystem::permissions(copy, std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write,
                                            std::filesystem::perm_options::add, ec);
      if (!ec) std::filesystem::rename(copy, wal, ec);
      if (ec) std::filesystem::remove(copy, ec);
    }
    if (staleShm && !ec) std::filesystem::remove(shm, ec);
    if (ec)
      Debug::LogWarning("preferences: cannot replace the read-only companions of " + Name() +
                        " (" + ec.message() + ")");
    else
      Debug::Log("preferences: replaced the read-only companion files an earlier run left beside " +
                 Name());
  }

  // A damaged file gets one warning; play goes on from what is in memory.
  bool HandleDamage(const std::string& reason, std::string* error) {
    std::filesystem::path movedTo;
    std::string moveError;
    if (!MoveAside(&movedTo, &moveError)) {
      Debug::LogWarning("preferences: " + Name() + " is not a readable store (" + reason +
                        ") and could not be moved aside (" + moveError + "); using defaults");
      *error = Name() + " is damaged and cannot be moved aside: " + moveError;
      return false;
    }
    Debug::LogWarning("preferences: " + Name() + " is not a readable store (" + reason + "); moved it to " +
                      movedTo.string() +
                      (std::exchange(carried, false) ? " and keeping what it held" : " and starting from defaults"));
    return true;
  }

  void Load() {
    std::string error;
    const FileState state = Probe(&error);
    if (state == FileState::Missing) {
      inSync = true;
      return;
    }
    switch (state == FileState::Present ? OpenExisting(&error, LoadBusyTimeoutMs)
                                        : OpenResult::Unavailable) {
      case OpenResult::Ok: return;
      case OpenResult::Damaged: {
        inSync = true;  // what it held is lost; memory (empty) is all there is
        std::string moveError;
        HandleDamage(error, &moveError);
        return;
      }
      case OpenResult::Unavailable:
        inSync = false;
        failureLogged = true;  // the same fault would otherwise be reported again by Save
        Debug::LogWarning("preferences: cannot read " + Name() + " (" + error +
                          "); playing on defaults, writing nothing to it until it has been read,"
                          " and reading it again at each save");
        return;
    }
  }

  // Whether the file is there, checked so that a file we cannot even look at (a directory
  // without permission for a moment) is never taken for a missing one and replaced.
  enum class FileState { Missing, Present, Unknown };
  FileState Probe(std::string* error) const {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return FileState::Missing;
    if (ec || status.type() == std::filesystem::file_type::none) {
      *error = "cannot look at it: " + ec.message();
      return FileState::Unknown;
    }
    return FileState::Present;
  }

  bool Connect(std::string* error) {
    if (db) return true;
    const FileState state = Probe(error);
    if (state == FileState::Unknown) return false;
    if (state == FileState::Present) {
      switch (OpenExisting(error)) {
        case OpenResult::Ok: return true;
        case OpenResult::Unavailable: return false;
        case OpenResult::Damaged: {
          const std::string reason = *error;
          if (!HandleDamage(reason, error)) return false;
          break;
        }
      }
    }
    if (!CreateFile(error)) return false;
    inSync = true;
    if (OpenExisting(error) != OpenResult::Ok) return false;
    // A new file holds nothing, so everything in memory is unsaved.
    for (const auto& entry : values) Touch(entry.first);
    return true;
  }

  int Write(const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) {
      sqlite3_bind_text(remove.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      return remove.Run();
    }
    sqlite3_stmt* s = upsert.handle;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const PreferenceValue& value = it->second;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      sqlite3_bind_int(s, 2, KindInt);
      sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(s, 2, KindFloat);
      if (std::isnan(*f))
        sqlite3_bind_null(s, 3);  // SQLite would store a NaN as NULL anyway; say so
      else
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(value);
      sqlite3_bind_int(s, 2, KindString);
      sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return upsert.Run();
  }

  bool WriteChanges(std::string* error) {
    int rc = begin.Run();
    if (rc == SQLITE_OK && clearPending) rc = clear.Run();
    for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) rc = Write(it->first);
    if (rc == SQLITE_OK) rc = commit.Run();
    if (rc == SQLITE_OK) return true;
    *error = sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }

  bool Save() {
    if (file.empty()) return false;
    if (!clearPending && dirty.empty()) return true;
    std::string error;
    if (!Connect(&error) || !WriteChanges(&error)) {
      // After a failed write or sync the connection's view of the file is not trusted; the
      // next Save reopens it and writes every pending change again.
      Disconnect();
      if (!failureLogged)
        Debug::LogWarning("preferences: could not save " + Name() + " (" + error +
                          "); keeping changes in memory and trying again on the next save");
      failureLogged = true;
      return false;
    }
    dirty.clear();
    clearPending = false;
    failureLogged = false;
    return true;
  }
};

PreferenceStore::PreferenceStore(std::filesystem::path file, Options options)
    : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->options = std::move(options);
  if (!impl_->file.empty()) impl_->Load();
}

PreferenceStore::~PreferenceStore() { impl_->Disconnect(); }

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { impl_->Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { impl_->Set(key, value); }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  impl_->Set(key, std::string(value));
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto* v = impl_->Find<std::int32_t>(key);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const auto* v = impl_->Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto* v = impl_->Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

std::int32_t PreferenceStore::AddInt(std::string_view key, std::int64_t amount,
                                     std::int32_t defaultValue) {
  return impl_->Add(key, amount, defaultValue);
}

void PreferenceStore::SetDefault(std::string_view key, PreferenceValue value) {
  impl_->SetDefault(key, std::move(value));
}

bool PreferenceStore::HasKey(std::string_view key) const { return impl_->values.contains(key); }

void PreferenceStore::DeleteKey(std::string_view key) {
  if (auto it = impl_->values.find(key); it != impl_->values.end()) impl_->values.erase(it);
  impl_->Touch(key);
}

void PreferenceStore::DeleteAll() {
  impl_->values.clear();
  impl_->dirty.clear();
  impl_->clearPending = true;
}

bool PreferenceStore::Save() { return impl_->Save(); }

bool PreferenceStore::HasUnsavedChanges() const {
  return impl_->clearPending || !impl_->dirty.empty();
}

const std::filesystem::path& PreferenceStore::File() const { return impl_->file; }

bool PreferenceStore::IsUnread() const { return !impl_->file.empty() && !impl_->inSync; }

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::Entries() const {
  std::vector<std::pair<std::string, PreferenceValue>> entries(impl_->values.begin(),
                                                               impl_->values.end());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

void PreferenceStore::CopyUnsavedChangesTo(PreferenceStore& target) const {
  if (impl_->clearPending) target.DeleteAll();
  for (const auto& [key, pending] : impl_->dirty) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) {
      target.DeleteKey(key);
      continue;
    }
    switch (pending.merge) {
      case Merge::Replace: target.impl_->Set(key, it->second); break;
      case Merge::Default: target.impl_->SetDefault(key, it->second); break;
      case Merge::Add: {
        // The sum lands on whatever the target holds; where it holds nothing, on the same base.
        const std::int32_t sum = std::get<std::int32_t>(it->second);
        target.impl_->Add(key, pending.added, Mathf::SaturatingAdd(sum, -pending.added));
        break;
      }
    }
  }
}

}  // namespace rr
