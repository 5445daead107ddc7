#pragma once

#include <QString>

namespace norvel {

/// Puts a folder, with what it holds, on a small filesystem of its own that refuses every further write, as a full
/// or a read-only disk does. Mounting needs root; without it `IsReady` is false and the test skips
/// (`SKIP_UNLESS_REFUSING`). The folder is as before once the disk is gone; what was written meanwhile is lost.
class TRefusingDisk {
public:
    enum class TRefusal { Full, ReadOnly };

    TRefusingDisk(QString folder, TRefusal refusal);
    ~TRefusingDisk();
    TRefusingDisk(const TRefusingDisk&) = delete;
    TRefusingDisk& operator=(const TRefusingDisk&) = delete;

    bool IsReady() const { return mounted_; }
    /// Takes the filesystem away early, so that the folder's own files show again.
    void Remove();

private:
    QString folder_;
    bool mounted_ = false;
};

#define SKIP_UNLESS_REFUSING(disk)                                                                                     \
    if (!(disk).IsReady())                                                                                             \
    GTEST_SKIP() << "a filesystem of its own needs the right to mount"

} // namespace norvel
