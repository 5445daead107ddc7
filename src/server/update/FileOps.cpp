#include "server/update/FileOps.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace norvel {

bool TFileOps::Note(const TWriteResult& written) {
    if (written.Failure())
        LastFailure = written.Failure();
    return written;
}

bool TFileOps::Copy(const QString& from, const QString& to) {
    const std::optional<QByteArray> bytes = ReadFileBytes(from);
    if (!bytes)
        return Note(TWriteFailure{from, ReadError(from)});
    return Note(WriteFileBytes(to, *bytes));
}

bool TFileOps::Move(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return Note(TWriteResult::FromErrno(to));
}

bool TFileOps::Remove(const QString& path) {
    if (!QFileInfo::exists(path) || ::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    return Note(TWriteResult::FromErrno(path));
}

bool TFileOps::MakeFolder(const QString& path) {
    return Note(MakeFolders(path));
}

bool TFileOps::WriteLines(const QString& path, const QStringList& lines) {
    return Note(WriteTextLines(path, lines));
}

} // namespace norvel
