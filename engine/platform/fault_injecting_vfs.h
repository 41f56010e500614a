#pragma once
// A SQLite VFS that forwards to the default one and fails on request, so tests can give the
// preference store a full disk, a failing device or a directory it cannot write. Registered
// under its own name, never as the default; pass Name() to PreferenceStore::Options::vfs.
#include <memory>
#include <string>

namespace rr {

class FaultInjectingVfs {
 public:
  enum class Fault {
    None,
    DiskFull,  // SQLITE_FULL
    IoError,   // SQLITE_IOERR_WRITE / SQLITE_IOERR_FSYNC
  };

  FaultInjectingVfs();
  // Close every connection opened through this VFS first.
  ~FaultInjectingVfs();
  FaultInjectingVfs(const FaultInjectingVfs&) = delete;
  FaultInjectingVfs& operator=(const FaultInjectingVfs&) = delete;

  const char* Name() const;

  void FailWrites(Fault fault);
  void FailSyncs(Fault fault);
  // Every open fails with SQLITE_CANTOPEN, as in a directory without write permission.
  void RefuseOpens(bool refuse);
  void Clear();

  // Calls failed on purpose so far.
  int InjectedFailures() const;

  struct State;  // defined in the .cpp; public only so SQLite's callbacks there can reach it

 private:
  std::unique_ptr<State> state_;
};

}  // namespace rr
