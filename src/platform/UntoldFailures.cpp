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

QStringList NoteTexts(const QString& path) {
    QStringList texts;
    for (const QByteArray& text : ReadFileBytes(path).value_or(QByteArray()).split(kSeparator[0])) {
        if (!text.isEmpty())
            texts << QString::fromUtf8(text);
    }
    return texts;
}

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
    const QStringList texts = ReadUntoldFailures(folders, program);
    for (const QString& path : NotePaths(folders, program))
        QFile::remove(path);
    return texts;
}

QStringList ReadUntoldFailures(const TFolders& folders, const QString& program) {
    QStringList texts;
    for (const QString& path : NotePaths(folders, program))
        texts << NoteTexts(path);
    return texts;
}

void ForgetUntoldFailures(const TFolders& folders, const QString& program, const QStringList& told) {
    QStringList forgotten = told;
    for (const QString& path : NotePaths(folders, program)) {
        QByteArray left;
        bool changed = false;
        for (const QString& text : NoteTexts(path)) {
            if (forgotten.removeOne(text))
                changed = true;
            else
                left += text.toUtf8() + kSeparator;
        }
        if (left.isEmpty())
            QFile::remove(path);
        else if (changed)
            (void)WriteFileBytes(path, left, TFileAccess::OwnerOnly);
    }
}

QString UntoldFailuresMessage(const QStringList& texts) {
    if (texts.isEmpty())
        return {};
    return "前回の終了時に保存できなかったものがあります。\r\n\r\n" + texts.join("\r\n\r\n");
}

} // namespace norvel
