#include "server/net/ReplyFiles.h"

#include "foundation/startup/FolderUpkeep.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/TextLines.h"
#include "platform/Files.h"
#include "server/net/ServerErrors.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace norvel {
namespace {

constexpr char kDataEnd[] = "/EOD";
constexpr char kArchiveExtension[] = ".gz";
constexpr const char* kProtectedExtensions[] = {".dat", ".lst", ".txt", ".sav", ".ini"};

/// The position after the first "/EOD" line and its line end; the end of the body when there is none.
qsizetype EndOfBlockText(const QByteArray& body) {
    for (qsizetype start = 0, end = 0; (end = body.indexOf('\n', start)) >= 0; start = end + 1) {
        if (body.mid(start, end - start).trimmed() == kDataEnd)
            return end + 1;
    }
    return body.size();
}

QString LastValue(const QStringList& lines, const QString& key) {
    QString value;
    for (const QString& line : lines) {
        if (const TKeyValue entry = SplitKeyValue(line); entry.Key == key)
            value = entry.Value;
    }
    return value;
}

} // namespace

QString SaveReplyCopy(const TFolders& folders, const QByteArray& reply) {
    const QString folder = GetOfflineDir(folders);
    if (const TWriteResult made = MakeFolders(folder); !made)
        throw TError(SaveFailureText(folder + "/ディレクトリの作成に失敗しました。", *made.Failure()), *made.Failure());
    const TFileLock lock(folder, TFileLock::TWait::Yes); // other programs draw names here too
    const QString name = MakeUniqueTimestampName(folder);
    const QString path = OfflineFilePath(folders, name);
    RequireWritten(WriteFileBytes(path, reply), FileCreationError(path).Message());
    return name;
}

TDownloadReply SplitDownloadReply(const QByteArray& body) {
    const qsizetype end = EndOfBlockText(body);
    return {DecodeLines(body.left(end)), body.mid(end)};
}

bool IsAcceptableDownloadName(const QString& name) {
    const bool isPlain = std::ranges::none_of(
        name, [](QChar c) { return c < u' ' || c == u'\x7F' || c == u'/' || c == u'\\' || c == u':'; });
    if (!isPlain || !name.endsWith(kArchiveExtension) || name.startsWith(u'.'))
        return false;
    const QString unpacked = name.chopped(qstrlen(kArchiveExtension));
    return std::ranges::none_of(
        kProtectedExtensions, [&](const char* extension) { return unpacked.endsWith(extension, Qt::CaseInsensitive); });
}

QString SaveDownloadedFile(const TFolders& folders, const TDownloadReply& reply) {
    const QString name = LastValue(reply.Lines, "FNAME");
    const qint64 length = ParseInt64(LastValue(reply.Lines, "LENGTH")).value_or(0);
    if (!IsAcceptableDownloadName(name) || length <= 0 || length > reply.Tail.size())
        return {};
    return WriteFileBytes(folders.UserData + "/" + name, reply.Tail.right(length)) ? name : QString();
}

} // namespace norvel
