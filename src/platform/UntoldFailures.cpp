#include "platform/UntoldFailures.h"

#include "platform/Files.h"

#include <QFile>

#include <cstdio>

namespace norvel {
namespace {

/// The note lies with the user's data; where that disk is full, in the user's runtime folder, which has room as long
/// as the computer runs.
QStringList NotePaths(const TFolders& folders, const QString& program) {
    const QString name = program + "_unsaved.txt";
    return {folders.InUserData(name), RuntimeFolder() + '/' + name};
}

constexpr char kSeparator[] = "\x1E";

} // namespace

void KeepUntoldFailure(const TFolders& folders, const QString& program, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(program), QString(text).replace("\r\n", " ").toLocal8Bit().constData());
    for (const QString& path : NotePaths(folders, program)) {
        const QByteArray before = ReadFileBytes(path).value_or(QByteArray());
        if (WriteFileBytes(path, before + text.toUtf8() + kSeparator, TFileAccess::OwnerOnly))
            return;
    }
}

QStringList TakeUntoldFailures(const TFolders& folders, const QString& program) {
    QStringList texts;
    for (const QString& path : NotePaths(folders, program)) {
        if (const auto bytes = ReadFileBytes(path)) {
            for (const QByteArray& text : bytes->split(kSeparator[0])) {
                if (!text.isEmpty())
                    texts << QString::fromUtf8(text);
            }
            QFile::remove(path);
        }
    }
    return texts;
}

QString UntoldFailuresMessage(const QStringList& texts) {
    if (texts.isEmpty())
        return {};
    return "前回の終了時に保存できなかったものがあります。\r\n\r\n" + texts.join("\r\n\r\n");
}

} // namespace norvel
