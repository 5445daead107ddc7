#include "native/CFile.h"
#include "native/Krn40004.h"

#include <cerrno>
#include <climits>
#include <string_view>
#include <unistd.h>
#include <zlib.h>

using namespace norvel;

namespace {

constexpr std::string_view kSuffix = ".gz";
constexpr int kChunkBytes = 16'384;

struct TGzipCloser {
    void operator()(gzFile file) const { gzclose(file); }
};
using TGzipFile = std::unique_ptr<gzFile_s, TGzipCloser>;

/// The paths of a plain file and of its compressed twin.
struct TNames {
    char Plain[PATH_MAX];
    char Packed[PATH_MAX];

    bool Set(std::string_view plain) {
        const int length = static_cast<int>(plain.size());
        return std::snprintf(Plain, sizeof Plain, "%.*s", length, plain.data()) < PATH_MAX &&
               std::snprintf(Packed, sizeof Packed, "%.*s.gz", length, plain.data()) < PATH_MAX;
    }
};

/// The error number that the failed call of a stream left, or 0 where the data was at fault, as a cut-off stream.
int GzipError(gzFile file) {
    int code = Z_OK;
    gzerror(file, &code);
    return code == Z_ERRNO ? errno : 0;
}

/// Writes the plain file. On failure `error` is the error number of the call that failed (0 for a fault of the data)
/// and no part of the plain file stays.
bool Unpack(const TNames& names, int& error) {
    TGzipFile input(gzopen(names.Packed, "rbe"));
    if (!input) {
        error = errno;
        return false;
    }
    TCFile output(std::fopen(names.Plain, "wbe"));
    if (!output) {
        error = errno;
        return false;
    }
    const auto failed = [&](int cause) {
        error = cause;
        output.reset();
        ::unlink(names.Plain);
        return false;
    };
    char chunk[kChunkBytes];
    while (const int size = gzread(input.get(), chunk, sizeof chunk)) {
        if (size < 0)
            return failed(GzipError(input.get()));
        if (std::fwrite(chunk, 1, size, output.get()) != static_cast<size_t>(size))
            return failed(errno);
    }
    if (!Close(output))
        return failed(errno);
    // A cut-off stream reads as a normal end and fails only when it is closed.
    if (const int closed = gzclose(input.release()); closed != Z_OK)
        return failed(closed == Z_ERRNO ? errno : 0);
    return true;
}

/// Writes the packed file, as Unpack the plain one.
bool Pack(const TNames& names, int& error) {
    const TCFile input(std::fopen(names.Plain, "rbe"));
    if (!input) {
        error = errno;
        return false;
    }
    TGzipFile output(gzopen(names.Packed, "wb6e"));
    if (!output) {
        error = errno;
        return false;
    }
    const auto failed = [&](int cause) {
        error = cause;
        output.reset();
        ::unlink(names.Packed);
        return false;
    };
    char chunk[kChunkBytes];
    while (const int size = static_cast<int>(std::fread(chunk, 1, sizeof chunk, input.get()))) {
        if (gzwrite(output.get(), chunk, size) != size)
            return failed(GzipError(output.get()));
    }
    if (std::ferror(input.get()))
        return failed(EIO);
    if (const int closed = gzclose(output.release()); closed != Z_OK)
        return failed(closed == Z_ERRNO ? errno : 0);
    return true;
}

} // namespace

int32_t ZOZ01065(int32_t guard, const char* path) {
    if (guard != kGuardGunzip || ::access(path, R_OK) != 0)
        return kNativeFailure;
    std::string_view plain = path;
    if (plain.size() > kSuffix.size() && plain.ends_with(kSuffix))
        plain.remove_suffix(kSuffix.size());
    TNames names;
    int error = ENAMETOOLONG;
    if (!names.Set(plain) || !Unpack(names, error)) {
        // What the clean-up called may have changed errno since.
        errno = error;
        return kNativeFailure;
    }
    ::unlink(names.Packed);
    return 0;
}

int32_t MSJ02232(int32_t guard, const char* path) {
    TNames names;
    int error = ENAMETOOLONG;
    if (guard != kGuardGzip)
        return kNativeFailure;
    if (!names.Set(path) || !Pack(names, error)) {
        errno = error;
        return kNativeFailure;
    }
    ::unlink(names.Plain);
    return 0;
}
