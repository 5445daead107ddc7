#pragma once

#include <cstdio>
#include <memory>

namespace norvel {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// An open C stream.
using TCFile = std::unique_ptr<std::FILE, TFileCloser>;

/// Closes a written file and tells whether all of it reached the disk.
inline bool Close(TCFile& file) {
    return std::fclose(file.release()) == 0;
}

} // namespace norvel
