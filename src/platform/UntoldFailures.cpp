#include "platform/UntoldFailures.h"

#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norvel {
namespace {

/// The room set aside for each note: far more than the texts of one session's failures.
constexpr qsizetype kNoteReserve = 64 * 1024;
constexpr char kSeparator = '\x1E';

QString NoteName(const QString& program, TNoteKind kind) {
    return program + (kind == TNoteKind::Unsaved ? "_unsaved.txt" : "_repaired.txt");
}

/// The note with the user's data, and the one of the runtime folder for a data folder that refuses every write.
QStringList NotePaths(const TFolders& folders, const QString& program, TNoteKind kind) {
    const QString name = NoteName(program, kind);
    return {folders.InUserData(name), RuntimeFolder() + '/' + name};
}

/// The texts, and then the rest of the reserve as zeros, which end the note.
QByteArray NoteBytes(const QStringList& texts) {
    QByteArray bytes;
    for (const QString& text : texts)
        bytes += text.toUtf8() + kSeparator;
    if (bytes.size() < kNoteReserve)
        bytes += QByteArray(kNoteReserve - bytes.size(), '\0');
    return bytes;
}

QStringList NoteTexts(const QString& path) {
    QByteArray bytes = ReadFileBytes(path).value_or(QByteArray());
    if (const qsizetype end = bytes.indexOf('\0'); end >= 0)
        bytes.truncate(end);
    QStringList texts;
    for (const QByteArray& text : bytes.split(kSeparator))
        if (!text.isEmpty())
            texts << QString::fromUtf8(text);
    return texts;
}

/// Writes over the file's own blocks, which a full disk still lets a file use; only a file at least as large.
bool OverwriteInPlace(const QString& path, const QByteArray& bytes) {
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file < 0)
        return false;
    struct stat status {};
    bool written = ::fstat(file, &status) == 0 && status.st_size >= bytes.size();
    for (qsizetype done = 0; written && done < bytes.size();) {
        const ssize_t count = ::pwrite(file, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), done);
        written = count > 0;
        done += written ? count : 0;
    }
    written = written && ::fdatasync(file) == 0;
    return ::close(file) == 0 && written;
}

/// Held while a note is read, changed and written back, so that two programs that keep notes at once lose neither's.
/// The note itself is replaced, so the lock is a file of its own beside it, made as the notes are set aside; without
/// it, as on a disk that was full from the start, the note is written unlocked rather than not at all.
class TNoteLock {
public:
    explicit TNoteLock(const QString& note)
        : lock_(QFileInfo(note).absolutePath() + '/' + kLockName, TFileLock::TWait::Yes) {}

private:
    static constexpr char kLockName[] = ".notes.lock";
    TFileLock lock_;
};

/// Replaces the note, atomically where the disk has room, else in the room that it already takes.
bool WriteNote(const QString& path, const QStringList& texts) {
    // Every writer holds the note's lock, so a replacement begun beside it is one that a kill cut short.
    RemoveScratchFiles(path);
    const QByteArray bytes = NoteBytes(texts);
    return WriteFileBytes(path, bytes, TFileAccess::OwnerOnly) || OverwriteInPlace(path, bytes);
}

} // namespace

void ReserveUntoldNotes(const TFolders& folders, const QString& program) {
    for (const TNoteKind kind : {TNoteKind::Unsaved, TNoteKind::Repair}) {
        const QString path = NotePaths(folders, program, kind).front();
        const TNoteLock lock(path);
        if (QFile(path).size() < kNoteReserve)
            (void)WriteNote(path, NoteTexts(path));
    }
}

bool KeepUntoldFailure(const TFolders& folders, const QString& program, const QString& text, TNoteKind kind) {
    if (kind == TNoteKind::Unsaved)
        std::fprintf(stderr, "%s: %s\n", qPrintable(program),
                     QString(text).replace("\r\n", " ").toLocal8Bit().constData());
    for (const QString& path : NotePaths(folders, program, kind)) {
        const TNoteLock lock(path);
        if (WriteNote(path, NoteTexts(path) << text))
            return true;
    }
    return false;
}

QStringList TakeUntoldFailures(const TFolders& folders, const QString& program, TNoteKind kind) {
    const QStringList texts = ReadUntoldFailures(folders, program, kind);
    ForgetUntoldFailures(folders, program, texts, kind);
    return texts;
}

QStringList ReadUntoldFailures(const TFolders& folders, const QString& program, TNoteKind kind) {
    QStringList texts;
    for (const QString& path : NotePaths(folders, program, kind)) {
        const TNoteLock lock(path);
        texts << NoteTexts(path);
    }
    return texts;
}

void ForgetUntoldFailures(const TFolders& folders, const QString& program, const QStringList& told, TNoteKind kind) {
    QStringList forgotten = told;
    const QStringList paths = NotePaths(folders, program, kind);
    for (const QString& path : paths) {
        const TNoteLock lock(path);
        QStringList left;
        bool changed = false;
        for (const QString& text : NoteTexts(path)) {
            if (forgotten.removeOne(text))
                changed = true;
            else
                left << text;
        }
        // The note of the data folder stays as the room for the next; the runtime folder's goes once empty.
        if (path != paths.front() && left.isEmpty())
            QFile::remove(path);
        else if (changed)
            (void)WriteNote(path, left);
    }
}

QString UntoldFailuresMessage(const QStringList& texts) {
    if (texts.isEmpty())
        return {};
    return "前回の終了時に保存できなかったものがあります。\r\n\r\n" + texts.join("\r\n\r\n");
}

} // namespace norvel
