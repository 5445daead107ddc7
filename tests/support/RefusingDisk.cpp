#include "support/RefusingDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace norvel {
namespace {

/// Copies the files and folders below `from` into `to`.
bool CopyTree(const QString& from, const QString& to) {
    QDirIterator entries(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString target = to + '/' + QDir(from).relativeFilePath(path);
        if (entries.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

/// Takes the last free block of the filesystem at `folder`.
void Fill(const QString& folder) {
    const int file = ::open(QFile::encodeName(folder + "/.filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const QByteArray block(4096, 'x');
    while (file >= 0 && ::write(file, block.constData(), block.size()) > 0) {
    }
    const char byte = 'x';
    while (file >= 0 && ::write(file, &byte, 1) > 0) {
    }
    if (file >= 0)
        ::close(file);
}

} // namespace

TRefusingDisk::TRefusingDisk(QString folder, TRefusal refusal) : folder_(std::move(folder)) {
    QTemporaryDir saved;
    QDir().mkpath(folder_);
    if (!saved.isValid() || !CopyTree(folder_, saved.path()))
        return;
    const QByteArray target = QFile::encodeName(folder_);
    if (::mount("norvel-test", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0700") != 0)
        return;
    mounted_ = true;
    CopyTree(saved.path(), folder_);
    if (refusal == TRefusal::Full)
        Fill(folder_);
    else
        ::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr);
}

TRefusingDisk::~TRefusingDisk() {
    Remove();
}

void TRefusingDisk::Remove() {
    if (std::exchange(mounted_, false))
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

} // namespace norvel
