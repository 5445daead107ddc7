#pragma once

#include "platform/Folders.h"

#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

namespace norvel {

/// A path in the source tree, such as "sample" or "tests/fixtures/…".
QString SourcePath(const QString& relative);

/// The built suite, which tests read and never change.
QString SuiteFolder();

/// A temporary program folder and home. While it lives, HOME and the XDG variables point into it, also for child
/// processes, and "xdg-open" and "xdg-email" are recorders. Programs still running from it are ended with it.
class TSandbox {
public:
    TSandbox();
    ~TSandbox();
    Q_DISABLE_COPY_MOVE(TSandbox)

    const TFolders& Folders() const { return folders_; }

    /// A path for the test's own files.
    QString Path(const QString& name) const { return root_.filePath(name); }

    /// Fills the program folder from the built suite, with the terms of use accepted and without "server.txt" or a
    /// downloaded calendar.
    void InstallSuite() const;

    /// A folder that stands first in PATH.
    QString CommandFolder() const { return Path("bin"); }

    /// Puts a program at `path` that records its arguments and exits with the code.
    void InstallRecorder(const QString& path, int exitCode = 0) const;

    /// The arguments of each run so far of the recorder with this file name.
    QList<QStringList> RecordedRuns(const QString& name) const;

private:
    void SetVariable(const QByteArray& name, const QString& value);

    QTemporaryDir root_;
    TFolders folders_;
    QMap<QByteArray, QByteArray> savedVariables_;
};

} // namespace norvel
