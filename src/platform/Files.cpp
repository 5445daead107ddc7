#include "platform/Files.h"

#include "platform/Codec.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace norvel {
namespace {

QRegularExpression MaskExpression(const QString& mask) {
    const bool anyExtension = mask.endsWith(".*");
    QString pattern = QRegularExpression::escape(anyExtension ? mask.chopped(2) : mask);
    pattern.replace("\\*", ".*").replace("\\?", ".");
    if (anyExtension)
        pattern += "(\\..*)?";
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
}

} // namespace

std::optional<QByteArray> ReadFileBytes(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes, TFileAccess access) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (access == TFileAccess::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // commit() does not notice a failure of its own flush.
    return file.write(bytes) == bytes.size() && file.flush() && file.commit();
}

QByteArrayList SplitLines(const QByteArray& bytes) {
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes[at] != '\r' && bytes[at] != '\n')
            continue;
        lines.append(bytes.mid(start, at - start));
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')
            ++at;
        start = at + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

std::optional<QStringList> ReadTextLines(const QString& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    QStringList lines;
    for (const QByteArray& line : SplitLines(*bytes))
        lines.append(DecodeCp932(line));
    return lines;
}

bool WriteTextLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeCp932(line) + "\r\n";
    return WriteFileBytes(path, bytes);
}

bool MatchesMask(const QString& name, const QString& mask) {
    return MaskExpression(mask).match(name).hasMatch();
}

QStringList ListFiles(const QString& folder, const QString& mask) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name).filter(MaskExpression(mask));
}

TFileLock::TFileLock(const QString& path, TWait wait) {
    const int mode = QFileInfo(path).isDir() ? O_DIRECTORY : O_CREAT;
    descriptor_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | mode, S_IRUSR | S_IWUSR);
    if (descriptor_ < 0)
        return;
    do {
        held_ = ::flock(descriptor_, LOCK_EX | (wait == TWait::No ? LOCK_NB : 0)) == 0;
    } while (!held_ && errno == EINTR);
}

TFileLock::~TFileLock() {
    if (descriptor_ < 0)
        return;
    // A child that another thread has just forked shares the descriptor, so closing alone might not unlock.
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
}

} // namespace norvel
