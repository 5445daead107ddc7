// Preloaded into a program (LD_PRELOAD), this stands between it and the C library's file calls and makes those under
// one folder fail as they would on a disk that fills or is mounted read-only. Everything else passes through.

#include "WriteFault.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

using namespace norvel::writefault;

struct TFaults {
    std::string Folder;
    bool ReadOnly = false;
    bool Limited = false;
    long KillAtRename = 0;
    long KillAfterRename = 0;
    long FailRenamesFrom = 0;
    std::atomic<long> Renames{0};
    std::atomic<long long> Room{0};
    std::mutex Mutex;
    std::set<int> Descriptors; ///< open files under the folder
};

TFaults& Faults() {
    static TFaults* faults = [] {
        auto* made = new TFaults;
        if (const char* folder = std::getenv(kFolderVariable))
            made->Folder = folder;
        if (const char* room = std::getenv(kRoomVariable)) {
            made->Limited = true;
            made->Room = std::atoll(room);
        }
        if (const char* kill = std::getenv(kKillAtRenameVariable))
            made->KillAtRename = std::atol(kill);
        if (const char* kill = std::getenv(kKillAfterRenameVariable))
            made->KillAfterRename = std::atol(kill);
        if (const char* fail = std::getenv(kFailRenamesFromVariable))
            made->FailRenamesFrom = std::atol(fail);
        const char* readOnly = std::getenv(kReadOnlyVariable);
        made->ReadOnly = readOnly && std::strcmp(readOnly, "1") == 0;
        return made;
    }();
    return *faults;
}

bool IsUnder(const char* path) {
    const std::string& folder = Faults().Folder;
    return path && !folder.empty() && std::strncmp(path, folder.c_str(), folder.size()) == 0 &&
           (path[folder.size()] == '\0' || path[folder.size()] == '/');
}

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int Refused(int error) {
    errno = error;
    return -1;
}

bool Writes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

int Track(int descriptor, const char* path) {
    if (descriptor >= 0 && IsUnder(path)) {
        const std::scoped_lock lock(Faults().Mutex);
        Faults().Descriptors.insert(descriptor);
    }
    return descriptor;
}

// How much of `size` bytes to `descriptor` may be written; -1 when none.
ssize_t Allowed(int descriptor, size_t size) {
    TFaults& faults = Faults();
    if (!faults.Limited || size == 0)
        return ssize_t(size);
    {
        const std::scoped_lock lock(faults.Mutex);
        if (!faults.Descriptors.contains(descriptor))
            return ssize_t(size);
    }
    const long long room = faults.Room.fetch_sub(static_cast<long long>(size));
    if (room <= 0)
        return -1;
    return room >= static_cast<long long>(size) ? ssize_t(size) : ssize_t(room);
}

template <typename F>
int OpenWith(const char* name, const char* path, int flags, mode_t mode, F call) {
    if (Faults().ReadOnly && Writes(flags) && IsUnder(path))
        return Refused(EROFS);
    (void)name;
    return Track(call(flags, mode), path);
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    static auto next = Next<int (*)(const char*, int, ...)>("open");
    return OpenWith("open", path, flags, mode, [&](int f, mode_t m) { return next(path, f, m); });
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    static auto next = Next<int (*)(const char*, int, ...)>("open64");
    return OpenWith("open64", path, flags, mode, [&](int f, mode_t m) { return next(path, f, m); });
}

int openat(int folder, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    static auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return OpenWith("openat", path, flags, mode, [&](int f, mode_t m) { return next(folder, path, f, m); });
}

int openat64(int folder, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    static auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return OpenWith("openat64", path, flags, mode, [&](int f, mode_t m) { return next(folder, path, f, m); });
}

int close(int descriptor) {
    {
        const std::scoped_lock lock(Faults().Mutex);
        Faults().Descriptors.erase(descriptor);
    }
    static auto next = Next<int (*)(int)>("close");
    return next(descriptor);
}

ssize_t write(int descriptor, const void* data, size_t size) {
    const ssize_t allowed = Allowed(descriptor, size);
    if (allowed < 0)
        return Refused(ENOSPC);
    static auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return next(descriptor, data, size_t(allowed));
}

ssize_t pwrite(int descriptor, const void* data, size_t size, off_t offset) {
    const ssize_t allowed = Allowed(descriptor, size);
    if (allowed < 0)
        return Refused(ENOSPC);
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return next(descriptor, data, size_t(allowed), offset);
}

ssize_t pwrite64(int descriptor, const void* data, size_t size, off64_t offset) {
    const ssize_t allowed = Allowed(descriptor, size);
    if (allowed < 0)
        return Refused(ENOSPC);
    static auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return next(descriptor, data, size_t(allowed), offset);
}

ssize_t writev(int descriptor, const struct iovec* parts, int count) {
    size_t size = 0;
    for (int index = 0; index < count; ++index)
        size += parts[index].iov_len;
    if (Allowed(descriptor, size) != ssize_t(size))
        return Refused(ENOSPC);
    static auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return next(descriptor, parts, count);
}

int mkdir(const char* path, mode_t mode) {
    if (Faults().ReadOnly && IsUnder(path))
        return Refused(EROFS);
    static auto next = Next<int (*)(const char*, mode_t)>("mkdir");
    return next(path, mode);
}

int rename(const char* from, const char* to) {
    if (Faults().ReadOnly && (IsUnder(from) || IsUnder(to)))
        return Refused(EROFS);
    TFaults& faults = Faults();
    const bool counted = (faults.KillAtRename > 0 || faults.KillAfterRename > 0 || faults.FailRenamesFrom > 0) &&
                         (IsUnder(from) || IsUnder(to));
    const long number = counted ? ++faults.Renames : 0;
    if (counted && number == faults.KillAtRename)
        ::kill(::getpid(), SIGKILL);
    if (counted && faults.FailRenamesFrom > 0 && number >= faults.FailRenamesFrom)
        return Refused(EIO);
    static auto next = Next<int (*)(const char*, const char*)>("rename");
    const int result = next(from, to);
    if (counted && number == faults.KillAfterRename)
        ::kill(::getpid(), SIGKILL);
    return result;
}

int unlink(const char* path) {
    if (Faults().ReadOnly && IsUnder(path))
        return Refused(EROFS);
    static auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

} // extern "C"
