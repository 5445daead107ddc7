#include "stations/db/FileFaults.h"

#include <sqlite3.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace norvel {
namespace {

thread_local std::optional<TFileFault> tLastFault;

/// The system's own layer, beneath the one that notes.
sqlite3_vfs* SystemVfs() {
    static sqlite3_vfs* const system = sqlite3_vfs_find(nullptr);
    return system;
}

/// A journal, whether of one file or of a transaction across files, belongs to the table file it is named after.
QString TablePathOf(const char* name) {
    static const QRegularExpression kJournal("-(journal|wal|shm|mj[0-9A-Fa-f]+)$");
    return name == nullptr ? QString() : QFile::decodeName(name).remove(kJournal);
}

bool MeansFault(int code) {
    const int primary = code & 0xFF;
    // Deleting a journal that is already gone is no fault to the engine.
    return (primary == SQLITE_IOERR && code != SQLITE_IOERR_DELETE_NOENT) || primary == SQLITE_FULL ||
           primary == SQLITE_CANTOPEN;
}

/// An open file of the noting layer; the system's file follows it in the same block.
struct TNotingFile {
    sqlite3_file Base;
    const char* Name; // valid until the file is closed
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

TNotingFile* Noting(sqlite3_file* file) {
    return reinterpret_cast<TNotingFile*>(file);
}

/// Notes a failed call with the errno that it left; the system's file keeps its own errno of the last failure,
/// which is taken where it has one.
int Noted(sqlite3_file* file, int code) {
    if (!MeansFault(code))
        return code;
    const int error = errno;
    sqlite3_file* real = Noting(file)->Real();
    int kept = 0;
    if (real->pMethods->xFileControl(real, SQLITE_FCNTL_LAST_ERRNO, &kept) != SQLITE_OK)
        kept = 0;
    // A full disk is the one failure after which the system's file forgets the errno.
    tLastFault = TFileFault{TablePathOf(Noting(file)->Name), kept != 0 ? kept : error};
    return code;
}

int NotedByName(const char* name, int code) {
    if (MeansFault(code))
        tLastFault = TFileFault{TablePathOf(name), errno};
    return code;
}

sqlite3_file* RealOf(sqlite3_file* file) {
    return Noting(file)->Real();
}

int Close(sqlite3_file* file) {
    return RealOf(file)->pMethods->xClose(RealOf(file));
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    const int code = RealOf(file)->pMethods->xRead(RealOf(file), buffer, amount, offset);
    // A read past the end is how the engine finds the end of a journal.
    return code == SQLITE_IOERR_SHORT_READ ? code : Noted(file, code);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    return Noted(file, RealOf(file)->pMethods->xWrite(RealOf(file), buffer, amount, offset));
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Noted(file, RealOf(file)->pMethods->xTruncate(RealOf(file), size));
}
int Sync(sqlite3_file* file, int flags) {
    return Noted(file, RealOf(file)->pMethods->xSync(RealOf(file), flags));
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Noted(file, RealOf(file)->pMethods->xFileSize(RealOf(file), size));
}
int Lock(sqlite3_file* file, int level) {
    return Noted(file, RealOf(file)->pMethods->xLock(RealOf(file), level));
}
int Unlock(sqlite3_file* file, int level) {
    return Noted(file, RealOf(file)->pMethods->xUnlock(RealOf(file), level));
}
int CheckReservedLock(sqlite3_file* file, int* reserved) {
    return Noted(file, RealOf(file)->pMethods->xCheckReservedLock(RealOf(file), reserved));
}
int FileControl(sqlite3_file* file, int operation, void* argument) {
    return Noted(file, RealOf(file)->pMethods->xFileControl(RealOf(file), operation, argument));
}
int SectorSize(sqlite3_file* file) {
    return RealOf(file)->pMethods->xSectorSize(RealOf(file));
}
int DeviceCharacteristics(sqlite3_file* file) {
    return RealOf(file)->pMethods->xDeviceCharacteristics(RealOf(file));
}
int ShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** memory) {
    return Noted(file, RealOf(file)->pMethods->xShmMap(RealOf(file), page, pageSize, extend, memory));
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return RealOf(file)->pMethods->xShmLock(RealOf(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) {
    RealOf(file)->pMethods->xShmBarrier(RealOf(file));
}
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return RealOf(file)->pMethods->xShmUnmap(RealOf(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    return Noted(file, RealOf(file)->pMethods->xFetch(RealOf(file), offset, amount, pointer));
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return Noted(file, RealOf(file)->pMethods->xUnfetch(RealOf(file), offset, pointer));
}

/// The methods of a file of the noting layer, of the same version as those of the system's file beneath, so that the
/// engine asks for none that the system's file lacks.
constexpr sqlite3_io_methods MethodsOfVersion(int version) {
    return {.iVersion = version,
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
            .xUnfetch = Unfetch};
}
constexpr sqlite3_io_methods kMethods[] = {MethodsOfVersion(1), MethodsOfVersion(2), MethodsOfVersion(3)};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    TNotingFile* noting = Noting(file);
    noting->Base.pMethods = nullptr;
    noting->Name = name;
    sqlite3_file* real = noting->Real();
    const int code = SystemVfs()->xOpen(SystemVfs(), name, real, flags, outFlags);
    if (real->pMethods == nullptr)
        return NotedByName(name, code);
    noting->Base.pMethods = &kMethods[std::clamp(real->pMethods->iVersion, 1, 3) - 1];
    return NotedByName(name, code);
}
int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
    return NotedByName(name, SystemVfs()->xDelete(SystemVfs(), name, syncFolder));
}
int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return NotedByName(name, SystemVfs()->xAccess(SystemVfs(), name, flags, result));
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return SystemVfs()->xFullPathname(SystemVfs(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return SystemVfs()->xDlOpen(SystemVfs(), name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    SystemVfs()->xDlError(SystemVfs(), size, out);
}
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))() {
    return SystemVfs()->xDlSym(SystemVfs(), library, symbol);
}
void DlClose(sqlite3_vfs*, void* library) {
    SystemVfs()->xDlClose(SystemVfs(), library);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return SystemVfs()->xRandomness(SystemVfs(), size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return SystemVfs()->xSleep(SystemVfs(), microseconds);
}
int CurrentTime(sqlite3_vfs*, double* now) {
    return SystemVfs()->xCurrentTime(SystemVfs(), now);
}
/// What the engine records as the system's error of a failure: the noted one, which no later call has overwritten.
int GetLastError(sqlite3_vfs*, int, char*) {
    return tLastFault ? tLastFault->ErrorNumber : errno;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return SystemVfs()->xCurrentTimeInt64(SystemVfs(), now);
}

} // namespace

const char* FaultNotingVfs() {
    static constexpr char kName[] = "norvel-noting";
    static std::once_flag registered;
    std::call_once(registered, [] {
        static sqlite3_vfs vfs{};
        sqlite3_vfs* system = SystemVfs();
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(TNotingFile)) + system->szOsFile;
        vfs.mxPathname = system->mxPathname;
        vfs.zName = kName;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
        vfs.xAccess = Access;
        vfs.xFullPathname = FullPathname;
        vfs.xDlOpen = DlOpen;
        vfs.xDlError = DlError;
        vfs.xDlSym = DlSym;
        vfs.xDlClose = DlClose;
        vfs.xRandomness = Randomness;
        vfs.xSleep = Sleep;
        vfs.xCurrentTime = CurrentTime;
        vfs.xGetLastError = GetLastError;
        vfs.xCurrentTimeInt64 = CurrentTimeInt64;
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

void ForgetFileFault() {
    tLastFault.reset();
}

std::optional<TFileFault> LastFileFault() {
    return tLastFault;
}

} // namespace norvel
