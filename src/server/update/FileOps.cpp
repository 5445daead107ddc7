#include "server/update/FileOps.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace norvel {

bool TFileOps::Copy(const QString& from, const QString& to) {
    const std::optional<QByteArray> bytes = ReadFileBytes(from);
    return bytes && WriteFileBytes(to, *bytes);
}

bool TFileOps::Move(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool TFileOps::Remove(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

bool TFileOps::MakeFolder(const QString& path) {
    return QDir().mkpath(path);
}

bool TFileOps::WriteLines(const QString& path, const QStringList& lines) {
    return WriteTextLines(path, lines);
}

} // namespace norvel
