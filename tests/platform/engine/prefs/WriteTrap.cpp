/*
 * Puts a layer between SQLite and the system's file layer that counts page and journal writes and
 * can kill the process at a chosen one. Install makes the layer the default, so connections opened
 * afterwards without naming another go through Open, which pairs each file with a real one. The
 * file methods pass their calls on to that real file, and Write first advances a counter shared by
 * all files of the layer. KillAt restarts that counter and sets the fatal write, and Writes reads
 * it.
 */
#include "tests/platform/engine/prefs/WriteTrap.h"

#include <signal.h>

#include <sqlite3.h>

namespace engine::WriteTrap {
namespace {

int writes = 0;
// Zero means no kill: the count is raised before it is compared, so the first write is already 1.
int killAt = 0;

// A file of the layer: SQLite allocates szOsFile bytes for it, the real file right after.
struct TrapFile {
    // Must stay first, since SQLite's pointer to this base is cast back to the whole TrapFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<TrapFile*>(file)->real;
}

int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    return real->pMethods != nullptr ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // The kill comes before the forwarding, so with killAt at 3 two writes reach the real file and
    // the third does not. SIGKILL cannot be caught, so no destructor or rollback runs.
    if (++writes == killAt) {
        raise(SIGKILL);
    }
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    return Real(file)->pMethods->xSync(Real(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}
int Lock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xLock(Real(file), level);
}
int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}
int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}
int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}
int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}
void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// Version 3, as the system's own layer: shared memory for the journal, and memory mapping.
const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

// SQLite keeps a pointer to this after registration, so it needs static lifetime.
sqlite3_vfs trap;
sqlite3_vfs* system = nullptr;

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* trapFile = reinterpret_cast<TrapFile*>(file);
    // One TrapFile further on lies the room that Install added to szOsFile for the real file.
    trapFile->real = reinterpret_cast<sqlite3_file*>(trapFile + 1);
    const int rc = system->xOpen(system, name, trapFile->real, flags, outFlags);
    // SQLite closes a file through its methods only when they are set.
    trapFile->base.pMethods =
        trapFile->real->pMethods != nullptr && trapFile->real->pMethods->iVersion >= 3 ? &kMethods
                                                                                       : nullptr;
    // An older real file lacks methods that kMethods forwards to. It is closed here because
    // SQLite, seeing null methods, will not call Close.
    if (trapFile->base.pMethods == nullptr && trapFile->real->pMethods != nullptr) {
        trapFile->real->pMethods->xClose(trapFile->real);
        return SQLITE_CANTOPEN;
    }
    return rc;
}

}  // namespace

void Install() {
    // A second pass would find the trap itself as the default, and Open would then call itself
    // without end.
    if (system != nullptr) {
        return;
    }
    system = sqlite3_vfs_find(nullptr);
    trap = *system;
    trap.zName = "dino-write-trap";
    trap.pNext = nullptr;
    trap.szOsFile = static_cast<int>(sizeof(TrapFile)) + system->szOsFile;
    trap.xOpen = Open;
    sqlite3_vfs_register(&trap, 1);
}

void KillAt(int write) {
    // Numbering starts afresh, so the argument counts from this call and not from process start.
    writes = 0;
    killAt = write;
}

int Writes() {
    return writes;
}

}  // namespace engine::WriteTrap
