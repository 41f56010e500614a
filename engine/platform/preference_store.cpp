#include "engine/platform/preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/platform/data_directory.h"

namespace rr {
namespace {

// Stamped into the file header, so a database of any other program reads as not ours.
constexpr int ApplicationId = 0x52527066;  // "RRpf"
constexpr int BusyTimeoutMs = 500;         // another running copy of the game holds the lock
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
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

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
  KeySet dirty;               // keys set or deleted since the last successful Save
  bool clearPending = false;  // DeleteAll since the last successful Save
  // The file's rows are known to match values minus the pending changes. False until an
  // existing file has been read; reading it merges its rows under the pending changes.
  bool inSync = false;
  bool failureLogged = false;

  const char* Vfs() const { return options.vfs.empty() ? nullptr : options.vfs.c_str(); }
  std::string Name() const { return file.string(); }

  void Touch(std::string_view key) {
    if (!dirty.contains(key)) dirty.emplace(key);
  }

  void Set(std::string_view key, PreferenceValue value) {
    if (auto it = values.find(key); it != values.end())
      it->second = std::move(value);
    else
      values.emplace(std::string(key), std::move(value));
    Touch(key);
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
  OpenResult OpenExisting(std::string* error) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) == 0 && !ec)
      return Damaged("the file is empty", error);
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, Vfs());
    if (rc != SQLITE_OK) return Fail(rc, error);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, BusyTimeoutMs);

    int applicationId = 0, userVersion = 0;
    if ((rc = QueryInt("PRAGMA application_id", &applicationId)) != SQLITE_OK ||
        (rc = QueryInt("PRAGMA user_version", &userVersion)) != SQLITE_OK)
      return Fail(rc, error);
    if (applicationId != ApplicationId || userVersion != SchemaVersion)
      return Damaged("it is not a preference file of this game", error);

    {
      Statement check;
      if ((rc = check.Prepare(db, "PRAGMA quick_check(1)")) != SQLITE_OK) return Fail(rc, error);
      rc = sqlite3_step(check.handle);
      if (rc != SQLITE_ROW) return Fail(rc, error);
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
      sqlite3_stmt* row = select.handle;
      auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      std::string key(keyText ? keyText : "",
                      static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
      const int kind = sqlite3_column_int(row, 1);
      const int type = sqlite3_column_type(row, 2);
      if (kind == KindInt && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
          return Damaged("an int out of range under key " + key, error);
        loaded.emplace(std::move(key), static_cast<std::int32_t>(v));
      } else if (kind == KindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        loaded.emplace(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
      } else if (kind == KindFloat && type == SQLITE_NULL) {
        // SQLite turns a bound NaN into NULL.
        loaded.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
      } else if (kind == KindString && type == SQLITE_TEXT) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        loaded.emplace(std::move(key),
                       std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
      } else {
        return Damaged("a value of unknown kind under key " + key, error);
      }
    }
    if (rc != SQLITE_DONE) return Fail(rc, error);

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

    if (!inSync && !clearPending) {  // pending changes win over what the file holds
      for (auto& [key, value] : loaded)
        if (!dirty.contains(key)) values.emplace(key, std::move(value));
    }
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
    SyncDirectory(file.parent_path());
    return true;
  }

  // Renames the file and its companions to <file>.corrupt-<n> for someone to look at later.
  bool MoveAside(std::filesystem::path* movedTo, std::string* error) {
    std::error_code ec;
    std::filesystem::path target;
    for (int n = 1;; ++n) {
      target = WithSuffix(file, ".corrupt-" + std::to_string(n));
      if (!std::filesystem::exists(target, ec) && !ec) break;
      if (ec || n > 10000) {
        *error = "no free name beside it";
        return false;
      }
    }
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
    SyncDirectory(file.parent_path());
    *movedTo = target;
    return true;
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
    Debug::LogWarning("preferences: " + Name() + " is not a readable store (" + reason +
                      "); moved it to " + movedTo.string() + " and starting from defaults");
    return true;
  }

  void Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      inSync = true;
      return;
    }
    std::string error;
    switch (OpenExisting(&error)) {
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
                          "); using defaults and reading it again on the next save");
        return;
    }
  }

  bool Connect(std::string* error) {
    if (db) return true;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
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
    for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) rc = Write(*it);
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

std::vector<std::pair<std::string, PreferenceValue>> PreferenceStore::Entries() const {
  std::vector<std::pair<std::string, PreferenceValue>> entries(impl_->values.begin(),
                                                               impl_->values.end());
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return entries;
}

void PreferenceStore::CopyUnsavedChangesTo(PreferenceStore& target) const {
  if (impl_->clearPending) target.DeleteAll();
  for (const std::string& key : impl_->dirty) {
    if (auto it = impl_->values.find(key); it != impl_->values.end())
      target.impl_->Set(key, it->second);
    else
      target.DeleteKey(key);
  }
}

}  // namespace rr
