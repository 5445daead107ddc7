#include "server/files/OfflineMapData.h"

#include "foundation/startup/FolderUpkeep.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/UrlCoding.h"
#include "platform/Files.h"
#include "server/net/BackgroundJobs.h"

#include <QFileInfo>

namespace norvel {
namespace {

constexpr char kEndLine[] = "/EOF";
constexpr char kMapDataExtension[] = ".gdm";
constexpr int kBoundCount = 4;

QString BaseNameOf(const QString& indexLine) {
    return indexLine.section(u'\t', 0, 0);
}

void DeleteUnnamed(const TFolders& folders, const QString& extension, const QStringList& baseNames) {
    for (const QString& name : ListFiles(GetOfflineDir(folders), "*" + extension)) {
        if (!baseNames.contains(name.chopped(extension.size())))
            QFile::remove(OfflineFilePath(folders, name));
    }
}

} // namespace

bool WriteOfflineMapData(const QStringList& headers, const QStringList& body, const QString& path) {
    const QStringList bounds = SplitCommaText(UrlDecode(FindNamedValue(headers, "X-Xemo-Bound")).value_or(QString()));
    if (bounds.size() < kBoundCount)
        return false;
    return WriteTextLines(path, {bounds.first(kBoundCount).join(u'\t') + u'\t' + body.join(QString()), kEndLine});
}

void CleanOfflineFolder(const TFolders& folders, const TOfflineIndex& index) {
    const QString folder = GetOfflineDir(folders);
    const QString indexPath = ResolvePath(folder, index.FileName);
    const std::optional<QStringList> lines = ReadTextLines(indexPath);
    if (!lines && QFileInfo::exists(indexPath))
        return;

    QStringList baseNames;
    QStringList keptLines;
    for (const QString& line : lines.value_or(QStringList())) {
        if (line != kEndLine)
            baseNames << BaseNameOf(line);
        if (line == kEndLine || QFileInfo::exists(ResolvePath(folder, BaseNameOf(line) + index.Extension)))
            keptLines << line;
    }
    DeleteUnnamed(folders, index.Extension, baseNames);
    if (QLatin1String(index.Extension) == kMapDataExtension)
        DeleteUnnamed(folders, kMapImageExtension, baseNames);
    if (lines && !WriteTextLines(indexPath, keptLines))
        qWarning("Cannot rewrite %s", index.FileName);
}

void StartOfflineCleanup(const TFolders& folders, TBackgroundJobs& jobs) {
    jobs.Start([folders](const std::stop_token&) {
        for (const TOfflineIndex& index : kOfflineIndexes)
            CleanOfflineFolder(folders, index);
    });
}

} // namespace norvel
