#include "platform/Files.h"

#include "platform/Codec.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvel {
namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

QRegularExpression MaskExpression(const QString& mask) {
    const bool anyExtension = mask.endsWith(".*");
    QString pattern = QRegularExpression::escape(anyExtension ? mask.chopped(2) : mask);
    pattern.replace("\\*", ".*").replace("\\?", ".");
    if (anyExtension)
        pattern += "(\\..*)?";
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), QRegularExpression::CaseInsensitiveOption);
}

/// The errno with which the user's permissions forbid changing the file or folder, or 0. A file that its owner made
/// read-only stays so also for a user whom the system would let write it.
int WriteDenied(const QByteArray& path) {
    if (::access(path.constData(), W_OK) != 0)
        return errno == ENOENT ? 0 : errno;
    struct stat status {};
    return ::stat(path.constData(), &status) == 0 && status.st_uid == ::geteuid() && !(status.st_mode & S_IWUSR)
               ? EACCES
               : 0;
}

/// Where a replacement of the file is written first: hidden, so that no mask of the suite's file names takes one that a
/// killed program left behind, and named after the file, so that it can be found.
QString ScratchStem(const QString& target) {
    const QFileInfo info(target);
    return info.absolutePath() + "/." + info.fileName() + ".~";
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

QString TWriteFailure::Cause() const {
    return WriteFailureCause(ErrorNumber);
}

QString SaveFailureText(const QString& message, const TWriteFailure& failure) {
    if (failure.Path.isEmpty())
        return message;
    QString text = message;
    if (!text.isEmpty())
        text += "\r\n\r\n";
    return text + QDir::toNativeSeparators(failure.Path) + "\r\n" + failure.Cause();
}

TWriteResult TWriteResult::FromErrno(const QString& path) {
    return TWriteFailure{path, errno};
}

QString TWriteResult::Told(const QString& message) const {
    return failure_ ? SaveFailureText(message, *failure_) : message;
}

TWriteResult WriteFileBytes(const QString& path, const QByteArray& bytes, TFileAccess access) {
    // Written beside the file and renamed over it, so that a reader sees the old or the new, and a failure leaves
    // the old one untouched. A link is followed, so that the file it names is the one replaced.
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    const auto fail = [&](int errorNumber) { return TWriteResult(TWriteFailure{target, errorNumber}); };
    if (path.isEmpty())
        return fail(ENOENT);

    struct stat existing {};
    const QByteArray name = QFile::encodeName(target);
    const bool replaces = ::stat(name.constData(), &existing) == 0;
    if (replaces && !S_ISREG(existing.st_mode))
        return fail(EISDIR);
    // The file is replaced, not written into, so that its permissions and those of its folder are asked here.
    const QFileInfo targetInfo(target);
    if (const int denied = WriteDenied(QFile::encodeName(targetInfo.absolutePath())))
        return fail(denied);
    if (const int denied = replaces ? WriteDenied(name) : 0)
        return fail(denied);
    const mode_t fresh = access == TFileAccess::OwnerOnly ? S_IRUSR | S_IWUSR : 0666;

    const QByteArray scratchStem = QFile::encodeName(ScratchStem(target));
    QByteArray scratch;
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0 && attempt < 100; ++attempt) {
        scratch = scratchStem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        descriptor = ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fresh);
        if (descriptor < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (descriptor < 0)
        return fail(EEXIST);

    // The new file has the permissions of the old; one that may hold a password is readable by its owner alone.
    int error = 0;
    const mode_t kept = existing.st_mode & (access == TFileAccess::OwnerOnly ? 07700 : 07777);
    if (replaces && ::fchmod(descriptor, kept) != 0)
        error = errno;
    for (qsizetype done = 0; error == 0 && done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written > 0)
            done += written;
        else if (written < 0 && errno != EINTR)
            error = errno;
        else if (written == 0)
            error = EIO;
    }
    // A full disk may show only when the data reaches it.
    if (error == 0 && ::fsync(descriptor) != 0)
        error = errno;
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(scratch.constData(), name.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(scratch.constData());
        return fail(error);
    }
    return {};
}

void RemoveScratchFiles(const QString& path) {
    const QFileInfo stem(ScratchStem(path));
    const QDir folder(stem.absolutePath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(stem.fileName()))
            QFile::remove(folder.filePath(name));
}

std::pair<QByteArray, TByteOrderMark> SplitByteOrderMark(QByteArray bytes) {
    if (!bytes.startsWith(kByteOrderMark))
        return {std::move(bytes), TByteOrderMark::Without};
    return {bytes.mid(std::size(kByteOrderMark) - 1), TByteOrderMark::With};
}

QByteArray WithByteOrderMark(const QByteArray& bytes, TByteOrderMark mark) {
    return mark == TByteOrderMark::With ? kByteOrderMark + bytes : bytes;
}

QString DecodeText(QByteArrayView bytes, TByteOrderMark mark) {
    return mark == TByteOrderMark::With ? QString::fromUtf8(bytes) : DecodeCp932(bytes);
}

QByteArray EncodeText(const QString& text, TByteOrderMark mark) {
    return mark == TByteOrderMark::With ? text.toUtf8() : EncodeCp932(text);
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
    const auto [text, mark] = SplitByteOrderMark(*bytes);
    QStringList lines;
    for (const QByteArray& line : SplitLines(text))
        lines.append(DecodeText(line, mark));
    return lines;
}

TWriteResult WriteTextLines(const QString& path, const QStringList& lines, TByteOrderMark mark) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeText(line, mark) + "\r\n";
    return WriteFileBytes(path, WithByteOrderMark(bytes, mark));
}

TWriteResult RewriteTextLines(const QString& path, const QStringList& lines) {
    const auto before = ReadFileBytes(path);
    return WriteTextLines(path, lines, before ? SplitByteOrderMark(*before).second : TByteOrderMark::Without);
}

TWriteResult MakeFolders(const QString& path) {
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    if (!error || std::filesystem::is_directory(QFile::encodeName(path).toStdString()))
        return {};
    return TWriteFailure{path, error.value()};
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
