/*
 * Puts a layer between SQLite and its default VFS. The constructor fills a sqlite3_vfs with the
 * callbacks below and registers it; SQLite then calls Open, which places the real file handle
 * behind ours and picks a method table whose entries forward to the real one. Write, Sync and Open
 * check the switches in State first, and when one is set they count a failure and return an error
 * code without calling the real VFS. The VFS and its files share one State, so a switch also
 * affects files already open, and State must outlive them.
 */
#include "engine/platform/fault_injecting_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cassert>
#include <cstddef>

namespace rr {

// Must keep its address while registered: SQLite holds a pointer to vfs, vfs points to the name's
// characters, and every open file points back to this record.
struct FaultInjectingVfs::State {
  sqlite3_vfs vfs{};  // what SQLite sees; pAppData points back here
  sqlite3_vfs* real = nullptr;
  std::string name;
  Fault writeFault = Fault::None;
  Fault syncFault = Fault::None;
  bool refuseOpens = false;
  int injected = 0;
};

namespace {

using State = FaultInjectingVfs::State;
using Fault = FaultInjectingVfs::Fault;

// Our file handle, with the real VFS's handle in the same allocation right after it.
struct WrappedFile {
  // Must stay the first member: SQLite only knows the sqlite3_file pointer, and Wrapped casts it
  // back to the whole struct.
  sqlite3_file base;
  State* state;
  sqlite3_file* real;
};

// Rounds the size of WrappedFile up to a multiple of the strictest alignment, so the real handle
// behind it is not misaligned by our fields. With a size of 24 and an alignment of 16, (24 + 15) /
// 16 is 2, which gives 32.
constexpr std::size_t RealOffset() {
  return (sizeof(WrappedFile) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
         alignof(std::max_align_t);
}

State& StateOf(sqlite3_vfs* vfs) { return *static_cast<State*>(vfs->pAppData); }
WrappedFile& Wrapped(sqlite3_file* file) { return *reinterpret_cast<WrappedFile*>(file); }
sqlite3_file* Real(sqlite3_file* file) { return Wrapped(file).real; }

// Callers check for None first, because each call here counts as a failure. A full disk has the
// same code for writes and syncs; an I/O error uses the code the caller gives for its operation.
int Inject(State& state, Fault fault, int ioErrorCode) {
  ++state.injected;
  return fault == Fault::DiskFull ? SQLITE_FULL : ioErrorCode;
}

// ---- file methods: forward, failing writes and syncs when told to

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }

int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}

int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  State& state = *Wrapped(f).state;
  // Returns before the real xWrite, so a failed write leaves no partial data. Truncate does not
  // look at this switch and still works while writes fail.
  if (state.writeFault != Fault::None) return Inject(state, state.writeFault, SQLITE_IOERR_WRITE);
  return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}

int Sync(sqlite3_file* f, int flags) {
  State& state = *Wrapped(f).state;
  if (state.syncFault != Fault::None) return Inject(state, state.syncFault, SQLITE_IOERR_FSYNC);
  return Real(f)->pMethods->xSync(Real(f), flags);
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}

int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }

int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}

int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}

int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }

int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// The shared-memory calls appear only in tables 2 and 3, and Fetch and Unfetch only in table 3, so
// SQLite reaches them only when the real file has them too.
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}

int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}

void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }

int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}

int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// SQLite decides from iVersion which optional methods exist, so ours must claim exactly what
// the real file offers.
const sqlite3_io_methods* MethodsFor(int version) {
  // Static because SQLite keeps the pointer in the file handle for as long as the file is open.
  static const sqlite3_io_methods tables[3] = {
      {1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
       FileControl, SectorSize, DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr,
       nullptr},
      {2, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
       FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
       nullptr, nullptr},
      {3, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
       FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch,
       Unfetch},
  };
  // Keeps the index inside the tables: version 0 uses the first, and a version above 3 uses the
  // third, whose methods it still has.
  if (version < 1) version = 1;
  if (version > 3) version = 3;
  return &tables[version - 1];
}

// ---- VFS methods

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  State& state = StateOf(vfs);
  WrappedFile& wrapped = Wrapped(file);
  wrapped.base.pMethods = nullptr;  // tells SQLite not to call xClose if we fail
  if (state.refuseOpens) {
    // Refused before the real xOpen, so no file is created.
    ++state.injected;
    return SQLITE_CANTOPEN;
  }
  wrapped.state = &state;
  // The room is there because szOsFile, set in the constructor, covers RealOffset() plus the real
  // VFS's own handle size.
  wrapped.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + RealOffset());
  int rc = state.real->xOpen(state.real, name, wrapped.real, flags, outFlags);
  // Follows the real pMethods and not rc: a VFS may set it even when its open fails, and SQLite
  // then still calls xClose, which has to reach the real file.
  if (wrapped.real->pMethods) wrapped.base.pMethods = MethodsFor(wrapped.real->pMethods->iVersion);
  return rc;
}

// Here and in the calls below the real method gets state.real, not vfs, since it expects its own
// sqlite3_vfs.
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  State& state = StateOf(vfs);
  return state.real->xDelete(state.real, name, syncDir);
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  State& state = StateOf(vfs);
  return state.real->xAccess(state.real, name, flags, out);
}

int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  State& state = StateOf(vfs);
  return state.real->xFullPathname(state.real, name, size, out);
}

void* DlOpen(sqlite3_vfs* vfs, const char* name) {
  State& state = StateOf(vfs);
  return state.real->xDlOpen(state.real, name);
}

void DlError(sqlite3_vfs* vfs, int size, char* out) {
  State& state = StateOf(vfs);
  state.real->xDlError(state.real, size, out);
}

void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  State& state = StateOf(vfs);
  return state.real->xDlSym(state.real, handle, symbol);
}

void DlClose(sqlite3_vfs* vfs, void* handle) {
  State& state = StateOf(vfs);
  state.real->xDlClose(state.real, handle);
}

int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  State& state = StateOf(vfs);
  return state.real->xRandomness(state.real, size, out);
}

int Sleep(sqlite3_vfs* vfs, int microseconds) {
  State& state = StateOf(vfs);
  return state.real->xSleep(state.real, microseconds);
}

int CurrentTime(sqlite3_vfs* vfs, double* out) {
  State& state = StateOf(vfs);
  return state.real->xCurrentTime(state.real, out);
}

int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  State& state = StateOf(vfs);
  // This method may be null in the real VFS; 0 then means there is no error to report.
  return state.real->xGetLastError ? state.real->xGetLastError(state.real, size, out) : 0;
}

// Part of sqlite3_vfs only from version 2 on, which the constructor asserts.
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  State& state = StateOf(vfs);
  return state.real->xCurrentTimeInt64(state.real, out);
}

// Gives each instance its own name, "rr-fault-0", "rr-fault-1" and so on, so several can be
// registered at once.
std::atomic<int> nextId{0};

}  // namespace

FaultInjectingVfs::FaultInjectingVfs() : state_(std::make_unique<State>()) {
  // SQLite registers its built-in VFSes while initialising, so this comes before the lookup. It
  // does nothing when already done.
  sqlite3_initialize();
  State& s = *state_;
  s.real = sqlite3_vfs_find(nullptr);
  assert(s.real && s.real->iVersion >= 2);
  s.name = "rr-fault-" + std::to_string(nextId++);
  // Version 2 ends with xCurrentTimeInt64. Claiming 3 would promise the system-call methods, which
  // stay null here.
  s.vfs.iVersion = 2;
  // SQLite allocates this many bytes per file. With an offset of 32 and a real handle of 120 bytes
  // it is 152.
  s.vfs.szOsFile = static_cast<int>(RealOffset()) + s.real->szOsFile;
  s.vfs.mxPathname = s.real->mxPathname;
  // Points into s.name, so the name must not change once registered.
  s.vfs.zName = s.name.c_str();
  s.vfs.pAppData = &s;
  s.vfs.xOpen = Open;
  s.vfs.xDelete = Delete;
  s.vfs.xAccess = Access;
  s.vfs.xFullPathname = FullPathname;
  s.vfs.xDlOpen = DlOpen;
  s.vfs.xDlError = DlError;
  s.vfs.xDlSym = DlSym;
  s.vfs.xDlClose = DlClose;
  s.vfs.xRandomness = Randomness;
  s.vfs.xSleep = Sleep;
  s.vfs.xCurrentTime = CurrentTime;
  s.vfs.xGetLastError = GetLastError;
  s.vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  sqlite3_vfs_register(&s.vfs, /*makeDflt=*/0);
}

// Runs before state_ is destroyed, so SQLite drops its pointer while the record still exists.
FaultInjectingVfs::~FaultInjectingVfs() { sqlite3_vfs_unregister(&state_->vfs); }

const char* FaultInjectingVfs::Name() const { return state_->name.c_str(); }
void FaultInjectingVfs::FailWrites(Fault fault) { state_->writeFault = fault; }
void FaultInjectingVfs::FailSyncs(Fault fault) { state_->syncFault = fault; }
void FaultInjectingVfs::RefuseOpens(bool refuse) { state_->refuseOpens = refuse; }

// Lifts the faults but leaves the failure count as it is, so a test can read it afterwards.
void FaultInjectingVfs::Clear() {
  state_->writeFault = Fault::None;
  state_->syncFault = Fault::None;
  state_->refuseOpens = false;
}

int FaultInjectingVfs::InjectedFailures() const { return state_->injected; }

}  // namespace rr
