/*
 * Drives a key-value preference store kept in an SQLite file, with real files in temporary
 * directories. The usual path is that a scoped store writes and saves, its file is then damaged,
 * locked or reached through a failing VFS, another store opens it, and Reopen shows what the disk
 * really holds. Log lines are part of the checked behaviour, so a LogCapture has to exist before
 * the store or save that is expected to warn. Files are edited by hand only after the store that
 * wrote them has gone out of scope.
 */
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/platform/fault_injecting_vfs.h"
#include "tests/support/temp_directory.h"

namespace rr {
namespace {

using test::TempDirectory;
using Entries = std::vector<std::pair<std::string, PreferenceValue>>;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// caller's next line opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The same size and seed give the same bytes, so a test can build the expected content again
// instead of keeping a copy.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// What a fresh store opened on file reads, and the log lines that opening wrote.
Entries Reopen(const fs::path& file, std::size_t* logLines = nullptr) {
  // The capture starts before the store, or the lines written while loading would be missed.
  LogCapture capture;
  PreferenceStore store(file);
  if (logLines) *logLines = capture.Entries().size();
  return store.Entries();
}

// Only the getter of the stored type sees a value; the others return the caller's default. "f"
// holds 2.5, so GetInt gives -11 and not a converted 2.
TEST(PreferenceStoreTest, ReadsOfAnotherTypeOrMissingKeysGiveTheDefault) {
  struct Row {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    const char* asString;
  };
  // A second write replaces the type along with the value, so "retyped" no longer answers GetInt.
  // Keys are case-sensitive: "Case" and "case" hold 1 and 2, while "CASE" is absent.
  const Row rows[] = {
      {"i", 5, -1.5f, "def"},      {"f", -11, 2.5f, "def"},
      {"s", -11, -1.5f, "text"},   {"retyped", -11, -1.5f, "now a string"},
      {"Case", 1, -1.5f, "def"},   {"case", 2, -1.5f, "def"},
      {"CASE", -11, -1.5f, "def"}, {"missing", -11, -1.5f, "def"},
  };
  // Run on the store in memory and again on one loaded from the file, so both must answer alike.
  auto check = [&](const PreferenceStore& store) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.key);
      EXPECT_EQ(store.GetInt(row.key, -11), row.asInt);
      EXPECT_EQ(store.GetFloat(row.key, -1.5f), row.asFloat);
      EXPECT_EQ(store.GetString(row.key, "def"), row.asString);
    }
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_TRUE(store.HasKey("s"));
    EXPECT_FALSE(store.HasKey("CASE"));
  };

  TempDirectory dir;
  const fs::path file = dir / "prefs.db";
  {
    PreferenceStore store(file);
    store.SetInt("i", 5);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");
    store.SetInt("retyped", 1);
    store.SetString("retyped", "now a string");
    store.SetInt("Case", 1);
    store.SetInt("case", 2);
    SCOPED_TRACE("before saving");
    check(store);
    ASSERT_TRUE(store.Save());
  }
  SCOPED_TRACE("read back");
  check(PreferenceStore(file));
}

// A player resets progress by deleting the file; a log left beside it by an earlier crash must
// not bring the old values back into the new store.
TEST(PreferenceStoreTest, DeletedFileStaysDeletedWhateverItsOrphanedLogHeld) {
  TempDirectory dir;
  const fs::path file = dir / "prefs.db";
  const fs::path wal(file.string() + "-wal");
  std::string orphan;
  {
    PreferenceStore store(file);
    for (int i = 0; i < 20; ++i) store.SetInt("old " + std::to_string(i), i);
    ASSERT_TRUE(store.Save());
    ASSERT_TRUE(fs::exists(wal));  // the open connection keeps the commit in its log
    // Copied while the store is open, because SQLite folds the log into the database and deletes
    // it when the last connection closes cleanly.
    orphan = ReadBytes(wal);
  }
  // The store has closed by now, so after this pair of lines the log stands alone with 20
  // committed keys and no database to belong to.
  fs::remove(file);
  WriteBytes(wal, orphan);  // as a killed process would have left it
  {
    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    store.SetInt("new", 1);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(Reopen(file), (Entries{{"new", 1}}));
}

TEST(PreferenceStoreTest, OnlySavedChangesReachTheFile) {
  TempDirectory dir;
  const fs::path file = dir / "prefs.db";
  {
    PreferenceStore store(file);
    ASSERT_TRUE(store.Save());  // nothing to write: no file yet
    EXPECT_FALSE(fs::exists(file));
    store.SetInt("coins", 10);
    store.SetString("name", "rot");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    // Left unsaved on purpose: closing the store does not save, so the reread still finds 10 coins
    // and no third key.
    store.SetInt("coins", 99);
    store.SetInt("never saved", 1);
  }
  EXPECT_EQ(Reopen(file), (Entries{{"coins", 10}, {"name", std::string("rot")}}));
  {
    PreferenceStore store(file);
    store.DeleteKey("coins");
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(Reopen(file), (Entries{{"name", std::string("rot")}}));
  {
    PreferenceStore store(file);
    // Clearing and setting within one save must keep their order, leaving just the key set
    // afterwards.
    store.DeleteAll();
    store.SetInt("after", 1);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(Reopen(file), (Entries{{"after", 1}}));
  {
    PreferenceStore store(file);
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
  }
  // Starts at 1 so that a 0 can only come from Reopen. A store saved with no keys is a sound file
  // and opens without a warning, unlike the zero-byte file among the damage cases.
  std::size_t logLines = 1;
  EXPECT_EQ(Reopen(file, &logLines), Entries{});
  EXPECT_EQ(logLines, 0u);
}

TEST(PreferenceStoreTest, MemoryOnlyStoreNeverSaves) {
  // Braces are needed here; with parentheses the line would declare a function.
  PreferenceStore store{fs::path()};
  store.SetInt("a", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("a"), 1);
}

// ---- damaged files

void WriteStore(const fs::path& file, int keys) {
  // Each value is one letter repeated 200 times, chosen by the key's number, so "key 2" holds 200
  // times 'c'. With 200 keys the values alone take 40000 bytes, enough for a cut in half to lose
  // real data.
  PreferenceStore store(file);
  for (int i = 0; i < keys; ++i)
    store.SetString("key " + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(store.Save());
}

// Goes to the file through plain SQLite, past the store. A failed ASSERT returns from this helper
// only, and the calling test runs on.
void Sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// One way to spoil a file: make leaves the result at the given path, and movedAside says whether
// the store must give that file up or keep using it.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  bool movedAside = true;
};

TEST(PreferenceStoreTest, UnreadableFilesAreMovedAsideWithOneWarning) {
  const DamageCase cases[] = {
      {"empty", [](const fs::path& f) { WriteBytes(f, ""); }},
      {"truncated",
       [](const fs::path& f) {
         WriteStore(f, 200);
         // The header at the front survives, but the database it describes is now longer than the
         // file.
         fs::resize_file(f, fs::file_size(f) / 2);
       }},
      {"flipped header byte",
       [](const fs::path& f) {
         WriteStore(f, 3);
         std::string bytes = ReadBytes(f);
         bytes[3] ^= 0x20;  // "SQLite format 3" -> "SQlite format 3"
         WriteBytes(f, bytes);
       }},
      {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192, 1)); }},
      {"stale journal beside a damaged file",
       [](const fs::path& f) {
         WriteStore(f, 50);
         fs::resize_file(f, 3000);
         // The junk neighbours have to go together with the damaged file, or they would lie beside
         // the fresh store that takes its name.
         WriteBytes(fs::path(f.string() + "-journal"), RandomBytes(4096, 2));
         WriteBytes(fs::path(f.string() + "-wal"), RandomBytes(4096, 3));
       }},
      {"another program's database",
       [](const fs::path& f) {
         // A perfectly valid database, but without the prefs table, so being readable by SQLite is
         // not enough to be taken as a store.
         Sql(f, "CREATE TABLE scores(name, points); INSERT INTO scores VALUES('a', 1);");
       }},
      {"our stamp on other columns",
       [](const fs::path& f) {
         // The table lacks the kind column that stored rows carry, so the two stamped numbers
         // alone must not get the file accepted.
         Sql(f,
             "CREATE TABLE prefs(key TEXT, value TEXT); PRAGMA application_id=1381134438;"
             " PRAGMA user_version=1;");
       }},
      {"rows out of key order (a key changed on disk), which later writes would duplicate",
       [](const fs::path& f) {
         WriteStore(f, 3);
         std::string bytes = ReadBytes(f);
         const std::size_t at = bytes.find("key 2");
         // The key has to occur exactly once, so that the edit below surely changes the row itself
         // and leaves no second copy of the old key.
         ASSERT_NE(at, std::string::npos);
         ASSERT_EQ(bytes.find("key 2", at + 1), std::string::npos);
         // The new text is also five bytes long, so no length or offset inside the page changes
         // and only the order is wrong.
         bytes.replace(at, 5, "kex 0");  // now sorts before "key 0", yet sits last
         WriteBytes(f, bytes);
       }},
      {"a schema format no SQLite knows, which would stay unreadable and never save",
       [](const fs::path& f) {
         WriteStore(f, 3);
         std::string bytes = ReadBytes(f);
         // This is the lowest byte of a big-endian number, so the format now reads as 126.
         bytes[47] = 0x7e;  // the header's schema format number (1 to 4)
         WriteBytes(f, bytes);
       }},
      {"a sound store with a stale journal is kept",
       [](const fs::path& f) {
         WriteStore(f, 3);
         WriteBytes(fs::path(f.string() + "-journal"), RandomBytes(4096, 4));
       },
       false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    const fs::path file = dir / "prefs.db";
    c.make(file);
    // Taken before the store opens the file, to prove later that moving it aside kept every byte.
    const std::string damaged = ReadBytes(file);

    LogCapture capture;
    {
      PreferenceStore store(file);
      // The kept file has to load its three keys silently; the checks after this branch are for
      // files that were moved.
      if (!c.movedAside) {
        EXPECT_EQ(store.Entries().size(), 3u);
        EXPECT_TRUE(capture.Entries().empty());
        continue;
      }
      // An ASSERT, since the next line indexes the first entry.
      ASSERT_EQ(capture.Entries().size(), 1u);
      EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
      EXPECT_TRUE(capture.Contains("prefs.db.corrupt-1"));
      EXPECT_TRUE(store.Entries().empty());
      EXPECT_EQ(store.GetInt("key 0", -1), -1);
      // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
      EXPECT_TRUE(ReadBytes(dir / "prefs.db.corrupt-1") == damaged)
          << "the damaged file was changed";
      // Checked before the first save: moving aside clears the name, and a new file appears only
      // once there is something to write.
      for (const char* sibling : {"prefs.db", "prefs.db-journal", "prefs.db-wal"})
        EXPECT_FALSE(fs::exists(dir / sibling)) << sibling;

      store.SetInt("after", 7);
      ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(Reopen(file), (Entries{{"after", 7}}));
    // Still the one warning from opening, so the save into the fresh file added none.
    EXPECT_EQ(capture.Entries().size(), 1u);
  }
}

// A header byte asking for a newer SQLite to write the file: it reads, but no save would ever
// reach it, so the progress it holds goes to a fresh file.
TEST(PreferenceStoreTest, AFileThatReadsButTakesNoWritesIsCarriedToAFreshOne) {
  TempDirectory dir;
  const fs::path file = dir / "prefs.db";
  WriteStore(file, 3);
  std::string bytes = ReadBytes(file);
  // 0x12 is 18, above the 2 that SQLite can write, while the separate read version in the next
  // byte stays valid. SQLite therefore opens the file for reading only.
  bytes[18] = 0x12;  // the file format's write version (2 is a log-journalled file)
  WriteBytes(file, bytes);
  const std::string damaged = bytes;

  LogCapture capture;
  {
    PreferenceStore store(file);
    EXPECT_EQ(store.Entries().size(), 3u);
    store.SetInt("after", 7);
    ASSERT_TRUE(store.Save());
  }
  const Entries reread = Reopen(file);
  EXPECT_EQ(reread.size(), 4u);
  // Entries come in key order: "after" sorts before "key 0", so the new key is first and "key 2"
  // last.
  EXPECT_EQ(reread.front(), (std::pair<std::string, PreferenceValue>{"after", 7}));
  EXPECT_EQ(std::get<std::string>(reread.back().second), std::string(200, 'c')) << "key 2 came along";
  EXPECT_TRUE(ReadBytes(dir / "prefs.db.corrupt-1") == damaged);
  // Opening and saving together may mention the copy once, whichever of the two moves the file.
  EXPECT_EQ(capture.CountContaining("prefs.db.corrupt-1"), 1u);
}

TEST(PreferenceStoreTest, EachDamageGetsItsOwnName) {
  TempDirectory dir;
  const fs::path file = dir / "prefs.db";
  // n is both the seed and the expected suffix. In the second round corrupt-1 is taken, so the new
  // damage becomes corrupt-2 and the first copy stays as it was.
  for (int n = 1; n <= 2; ++n) {
    WriteBytes(file, RandomBytes(100, n));
    LogCapture capture;
    PreferenceStore store(file);
    EXPECT_TRUE(capture.Contains("prefs.db.corrupt-" + std::to_string(n)));
  }
  EXPECT_TRUE(ReadBytes(dir / "prefs.db.corrupt-1") == RandomBytes(100, 1));
  EXPECT_TRUE(ReadBytes(dir / "prefs.db.corrupt-2") == RandomBytes(100, 2));
}

// ---- faults

using Fault = FaultInjectingVfs::Fault;

// Without an earlier store there is nothing for the failed save to preserve, and the reread during
// the fault must come up empty.
struct FaultCase {
  const char* name;
  std::function<void(FaultInjectingVfs&)> inject;
  bool fileExists;  // a store was saved before the fault
};

// Each case saves twice under the fault and expects one log line, unchanged entries in memory and
// an untouched file. Once the fault clears, the same store must write everything without the
// changes being made again.
TEST(PreferenceStoreTest, SaveFailsWhileTheFaultLastsKeepsChangesAndCatchesUpAfter) {
  const FaultCase cases[] = {
      {"disk full on write", [](FaultInjectingVfs& v) { v.FailWrites(Fault::DiskFull); }, true},
      {"I/O error on write", [](FaultInjectingVfs& v) { v.FailWrites(Fault::IoError); }, true},
      {"I/O error on sync", [](FaultInjectingVfs& v) { v.FailSyncs(Fault::IoError); }, true},
      {"disk full before the first file",
       [](FaultInjectingVfs& v) { v.FailWrites(Fault::DiskFull); }, false},
      {"directory not writable before the first file",
       [](FaultInjectingVfs& v) { v.RefuseOpens(true); }, false},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    const fs::path file = dir / "prefs.db";
    Entries before;
    if (c.fileExists) {
      PreferenceStore seed(file);
      seed.SetInt("old", 1);
      seed.SetInt("gone", 2);
      ASSERT_TRUE(seed.Save());
      before = seed.Entries();
    }
    // Declared before the store, so it outlives the connection that refers to it by name.
    FaultInjectingVfs vfs;
    PreferenceStore store(file, {vfs.Name()});
    store.SetInt("coins", 10);
    // Quotes and a percent sign would show up any value pasted into SQL text or used as a format
    // string.
    store.SetString("name", "it's 100% \"rot\"");
    // Present only when a store was seeded; in the other cases this deletes a key that never
    // existed.
    store.DeleteKey("gone");
    const Entries wanted = store.Entries();

    LogCapture capture;
    c.inject(vfs);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    // Proves the fault was really hit, so the failed saves have the intended cause.
    EXPECT_GT(vfs.InjectedFailures(), 0);
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("could not save"));
    EXPECT_EQ(store.Entries(), wanted);
    EXPECT_TRUE(store.HasUnsavedChanges());
    {
      LogCapture quiet;
      // Reopen uses the default VFS, which the injected faults do not touch.
      EXPECT_EQ(Reopen(file), before);  // the file holds the last good save, whole
    }

    vfs.Clear();
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Reopen(file), wanted);

    // A new fault after a good save is news again.
    store.SetInt("coins", 11);
    vfs.FailWrites(Fault::DiskFull);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(capture.Entries().size(), 2u);
  }
}

TEST(PreferenceStoreTest, DirectoryThatCannotBeCreatedFailsUntilItCan) {
  TempDirectory dir;
  WriteBytes(dir / "blocker", "a file where the directory should go");
  // The path runs through a regular file, so its directories cannot be made. After the blocker is
  // removed, the save has to create both missing levels itself.
  const fs::path file = dir / "blocker" / "rotraid" / "prefs.db";
  PreferenceStore store(file);
  store.SetInt("coins", 5);

  LogCapture capture;
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(capture.Entries().size(), 1u);
  EXPECT_TRUE(capture.Contains("blocker"));
  EXPECT_EQ(store.GetInt("coins"), 5);

  fs::remove(dir / "blocker");
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(Reopen(file), (Entries{{"coins", 5}}));
}

// Changes made while the file is unread are laid over its rows at the first save that gets
// through: a is 10 over the stored 1, b is deleted although the store never saw it, and c comes
// from the file.
TEST(PreferenceStoreTest, FileUnreadableAtOpenIsMergedUnderLaterChanges) {
  TempDirectory dir;
  const fs::path file = dir / "prefs.db";
  {
    PreferenceStore seed(file);
    seed.SetInt("a", 1);
    seed.SetInt("b", 2);
    seed.SetInt("c", 3);
    ASSERT_TRUE(seed.Save());
  }
  FaultInjectingVfs vfs;
  // Set before the store is constructed, so the very first read fails.
  vfs.RefuseOpens(true);
  LogCapture capture;
  PreferenceStore store(file, {vfs.Name()});
  EXPECT_EQ(capture.Entries().size(), 1u);
  EXPECT_TRUE(store.Entries().empty());
  store.SetInt("a", 10);
  store.DeleteKey("b");
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(capture.Entries().size(), 1u);  // the same fault, already reported
  EXPECT_TRUE(fs::exists(file));            // not mistaken for damage

  vfs.Clear();
  ASSERT_TRUE(store.Save());
  const Entries merged{{"a", 10}, {"c", 3}};
  EXPECT_EQ(store.Entries(), merged);
  EXPECT_EQ(Reopen(file), merged);
}

// ---- a file that cannot be read at first

// Holds the store locked, as another running copy of the game would, until Release.
class OtherConnectionLock {
 public:
  // The locking mode matters as well as the transaction: on a log-journalled file BEGIN EXCLUSIVE
  // alone still lets other connections read.
  explicit OtherConnectionLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
  ~OtherConnectionLock() { Release(); }
  // May be called more than once; the null pointer marks the lock as given up, so the destructor
  // does nothing after an early release.
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// The store cannot be read when the game starts; the game writes its defaults, earns, spends
// and changes a setting, saves while the file is still unreadable, then once more after. The
// file's progress survives, with exactly the player's own changes on top.
TEST(PreferenceStoreTest, FileUnreadableAtStartKeepsItsProgressUnderThePlayersChanges) {
  struct Case {
    const char* name;
    bool lockedByAnotherConnection;  // else opens are refused, as in a read-only directory
  };
  for (const Case& c : {Case{"locked by another connection", true}, Case{"cannot be opened", false}}) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    const fs::path file = dir / "prefs.db";
    {
      PreferenceStore seed(file);
      seed.SetInt("Coins", 5000000);
      seed.SetInt("Level", 7);
      seed.SetInt("IsMusicOn", 1);
      seed.SetString("SelectTheme", "Day");
      ASSERT_TRUE(seed.Save());
    }
    FaultInjectingVfs vfs;
    // Filled in only for the locked case. The lock has to be taken before the store below is
    // opened.
    std::optional<OtherConnectionLock> lock;
    if (c.lockedByAnotherConnection)
      lock.emplace(file);
    else
      vfs.RefuseOpens(true);

    LogCapture capture;
    PreferenceStore store(file, {vfs.Name()});
    EXPECT_TRUE(store.IsUnread());
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("cannot read"));

    // A default gives way to a value found in the file later. Coins and Level therefore keep what
    // the file holds, and only Gems, which the file lacks, stays at its default.
    store.SetDefault("Coins", 45000);  // the game seeds absent keys at start
    store.SetDefault("Level", 1);
    store.SetDefault("Gems", 0);
    // The result shown counts from the provisional 45000, but what must survive is the change: 160
    // - 60 = 100, to be added to the real balance.
    EXPECT_EQ(store.AddInt("Coins", 160, 45000), 45160);
    EXPECT_EQ(store.AddInt("Coins", -60, 45000), 45100);
    store.SetInt("IsMusicOn", 0);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(store.IsUnread());

    if (lock) lock->Release();
    vfs.Clear();
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.IsUnread());
    // 5000000 in the file plus the net 100 gives 5000100. IsMusicOn was set outright, so its 0
    // replaces the stored 1.
    const Entries wanted{{"Coins", 5000100},
                         {"Gems", 0},
                         {"IsMusicOn", 0},
                         {"Level", 7},
                         {"SelectTheme", std::string("Day")}};
    EXPECT_EQ(store.Entries(), wanted);
    EXPECT_EQ(Reopen(file), wanted);
  }
}

// Sums beyond the range stop at its end instead of wrapping: 2147483637 + 100 gives 2147483647.
// The amount has 64 bits, so even its extreme values must be handled without overflow on the way.
TEST(PreferenceStoreTest, AddIntSaturatesAtThe32BitRange) {
  constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::optional<std::int32_t> stored;
    std::int64_t amount;
    std::int32_t result;
  };
  const Case cases[] = {
      {5, 3, 8},
      {5, -8, -3},
      {max, 0, max},
      {max - 10, 100, max},  // a credit across the maximum
      {max, 1, max},
      {max, -1, max - 1},
      {min + 10, -100, min},  // a debit across the minimum
      {min, -1, min},
      {0, std::numeric_limits<std::int64_t>::max(), max},
      {0, std::numeric_limits<std::int64_t>::min(), min},
      {std::nullopt, 160, 45160},  // no value yet: the default is the start
  };
  TempDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.stored ? std::to_string(*c.stored) : "none") << " + " << c.amount);
    const fs::path file = dir / "prefs.db";
    PreferenceStore store(file);
    // All cases share one file, so the previous result has to go first; otherwise the case with no
    // stored value would not start from 45000.
    store.DeleteAll();
    if (c.stored) store.SetInt("Coins", *c.stored);
    EXPECT_EQ(store.AddInt("Coins", c.amount, 45000), c.result);
    EXPECT_EQ(store.GetInt("Coins"), c.result);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Reopen(file), (Entries{{"Coins", c.result}}));
  }
}

// One row that does not fit its kind costs only that key, never the whole store.
TEST(PreferenceStoreTest, RowThatDoesNotFitItsKindIsSkippedAndTheRestLoads) {
  struct Case {
    const char* name;
    const char* row;  // VALUES(key, kind, value) for the key "Coins"
  };
  // 4294967296 is 2 to the power of 32, whose low 32 bits are all zero. Cutting it down to an int
  // would load a believable 0, so the row has to be skipped instead.
  const Case cases[] = {
      {"text where an int belongs", "('Coins', 0, 'abc')"},
      {"a blob", "('Coins', 0, x'0102')"},
      {"an int past 32 bits", "('Coins', 0, 4294967296)"},
      {"text where a float belongs", "('Coins', 1, 'abc')"},
      {"an int where a string belongs", "('Coins', 2, 5)"},
      {"an unknown kind", "('Coins', 9, 5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDirectory dir;
    const fs::path file = dir / "prefs.db";
    {
      PreferenceStore seed(file);
      seed.SetInt("Level", 7);
      seed.SetString("SelectTheme", "Day");
      seed.SetInt("Coins", 1);
      ASSERT_TRUE(seed.Save());
    }
    // Runs after the seeding store has closed and swaps just the Coins row, leaving the other two
    // as the store wrote them.
    Sql(file, (std::string("DELETE FROM prefs WHERE key = 'Coins'; INSERT INTO prefs VALUES") + c.row).c_str());

    LogCapture capture;
    PreferenceStore store(file);
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Warning);
    EXPECT_TRUE(capture.Contains("Coins"));
    // A skipped row counts as absent, so the caller's default applies.
    EXPECT_EQ(store.GetInt("Coins", 45000), 45000);
    EXPECT_EQ(store.Entries(), (Entries{{"Level", 7}, {"SelectTheme", std::string("Day")}}));
    // A bad row is no reason to move the whole file aside.
    EXPECT_FALSE(fs::exists(dir / "prefs.db.corrupt-1"));

    store.SetInt("Coins", 10);  // the next write of the key mends the row
    ASSERT_TRUE(store.Save());
    // Zero lines on reopening show that the row on disk was replaced and no longer causes a
    // warning.
    std::size_t logLines = 1;
    EXPECT_EQ(Reopen(file, &logLines), (Entries{{"Coins", 10}, {"Level", 7}, {"SelectTheme", std::string("Day")}}));
    EXPECT_EQ(logLines, 0u);
  }
}

TEST(PreferenceStoreTest, MovingAsideKeepsTheNewestThreeCopiesAndNeverRunsOutOfNames) {
  TempDirectory dir;
  const fs::path file = dir / "prefs.db";
  // The next name is one past the highest number in use, so 10001 old copies lead to
  // corrupt-10002.
  for (int n = 1; n <= 10001; ++n) WriteBytes(dir / ("prefs.db.corrupt-" + std::to_string(n)), "old");
  // A log belonging to an old copy has to be removed with it; left behind, it would match the
  // prefix below and show up in kept.
  WriteBytes(dir / "prefs.db.corrupt-3-wal", "old log");
  WriteBytes(file, RandomBytes(100, 7));
  {
    LogCapture capture;
    PreferenceStore store(file);
    EXPECT_EQ(capture.Entries().size(), 1u);
    EXPECT_TRUE(capture.Contains("prefs.db.corrupt-10002"));
    store.SetInt("after", 1);
    ASSERT_TRUE(store.Save());
  }
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.db.corrupt-")) kept.push_back(name);
  }
  // Directory order is unspecified, hence the sort. The three expected names have equally many
  // digits, so text order is also number order.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"prefs.db.corrupt-10000", "prefs.db.corrupt-10001",
                                            "prefs.db.corrupt-10002"}));
  EXPECT_TRUE(ReadBytes(dir / "prefs.db.corrupt-10002") == RandomBytes(100, 7));
  EXPECT_EQ(Reopen(file), (Entries{{"after", 1}}));
}

// Runs body as an unprivileged user when the tests run as root, since root writes read-only
// files anyway. Returns the body's result, or -1 when no such user can be taken on.
int AsUnprivilegedUser(const fs::path& dir, const std::function<int()>& body) {
  // Without root the body runs in this process; otherwise it runs in a forked child, whose changes
  // to variables and test failures never reach the parent. The exit status is all that comes back,
  // so the body must return 0 to 255 and leave out 100, which stands for a failed switch of user.
  if (::geteuid() != 0) return body();
  constexpr uid_t nobody = 65534;
  // Hands over the directory while still root, or the child could not create files in it.
  if (::chown(dir.c_str(), nobody, nobody) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // _exit leaves without running the exit handlers and stream flushes inherited from the parent.
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 100 ? -1 : WEXITSTATUS(status);
}

// A run against a read-only store leaves a read-only -shm beside it; once the store is
// writable again, saving must work without anyone deleting files by hand.
TEST(PreferenceStoreTest, ReadOnlyCompanionLeftByAnEarlierRunIsReplaced) {
  TempDirectory dir;
  const fs::path file = dir / "prefs.db";
  // Each step returns its own number, so a failing result names the step that broke; 0 means all
  // passed.
  const int result = AsUnprivilegedUser(dir.path(), [&] {
    LogCapture quiet;
    {
      PreferenceStore seed(file);
      seed.SetInt("Coins", 5);
      if (!seed.Save()) return 1;
    }
    ::chmod(file.c_str(), 0444);
    {
      // SQLite creates the -shm file with the permissions of the database, so this read of a 0444
      // file leaves a companion that cannot be written.
      PreferenceStore readOnly(file);
      if (readOnly.GetInt("Coins") != 5) return 2;
    }
    const fs::path shm(file.string() + "-shm");
    // If the companion is missing or writable, the rest would pass without testing anything, so
    // this counts as a failure too.
    if (!fs::exists(shm) || ::access(shm.c_str(), W_OK) == 0) return 3;  // the fault is set up
    ::chmod(file.c_str(), 0644);
    {
      LogCapture capture;
      PreferenceStore store(file);
      store.SetInt("Coins", 7);
      if (!store.Save()) return 4;
      if (!capture.Contains("replaced the read-only")) return 5;
    }
    // A new store reads the value back, which shows that 7 reached the file and not just the
    // memory of the store that saved it.
    return PreferenceStore(file).GetInt("Coins") == 7 ? 0 : 6;
  });
  if (result < 0) GTEST_SKIP() << "needs an unprivileged user to make a file read-only";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace rr
