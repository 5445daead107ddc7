#include "native/CFile.h"
#include "native/Krn40004.h"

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

bool Unpack(const TNames& names) {
    TGzipFile input(gzopen(names.Packed, "rbe"));
    TCFile output(input ? std::fopen(names.Plain, "wbe") : nullptr);
    if (!output)
        return false;
    char chunk[kChunkBytes];
    while (const int size = gzread(input.get(), chunk, sizeof chunk)) {
        if (size < 0 || std::fwrite(chunk, 1, size, output.get()) != static_cast<size_t>(size))
            return false;
    }
    // A cut-off stream reads as a normal end and fails only when it is closed.
    return Close(output) && gzclose(input.release()) == Z_OK;
}

bool Pack(const TNames& names) {
    const TCFile input(std::fopen(names.Plain, "rbe"));
    TGzipFile output(input ? gzopen(names.Packed, "wb6e") : nullptr);
    if (!output)
        return false;
    char chunk[kChunkBytes];
    while (const int size = static_cast<int>(std::fread(chunk, 1, sizeof chunk, input.get()))) {
        if (gzwrite(output.get(), chunk, size) != size)
            return false;
    }
    return !std::ferror(input.get()) && gzclose(output.release()) == Z_OK;
}

} // namespace

int32_t ZOZ01065(int32_t guard, const char* path) {
    if (guard != kGuardGunzip || ::access(path, R_OK) != 0)
        return kNativeFailure;
    std::string_view plain = path;
    if (plain.size() > kSuffix.size() && plain.ends_with(kSuffix))
        plain.remove_suffix(kSuffix.size());
    TNames names;
    if (!names.Set(plain) || !Unpack(names))
        return kNativeFailure;
    ::unlink(names.Packed);
    return 0;
}

int32_t MSJ02232(int32_t guard, const char* path) {
    TNames names;
    if (guard != kGuardGzip || !names.Set(path) || !Pack(names))
        return kNativeFailure;
    ::unlink(names.Plain);
    return 0;
}
