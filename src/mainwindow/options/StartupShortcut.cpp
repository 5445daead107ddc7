#include "mainwindow/options/StartupShortcut.h"

#include "mainwindow/Product.h"
#include "platform/Files.h"
#include "platform/Process.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace norvel {
namespace {

constexpr char kLauncherName[] = "norvel0";

/// A string value of a desktop entry: its backslashes are escapes.
QString EntryString(QString value) {
    return value.replace('\\', "\\\\").replace('\n', "\\n").replace('\t', "\\t").replace('\r', "\\r");
}

/// A path as the one argument of an Exec key: quoted, then written as a string value, with "%" doubled so that it is
/// no field code.
QString ExecArgument(const QString& path) {
    QString quoted = path;
    for (const char* special : {"\\", "\"", "`", "$"})
        quoted.replace(special, QString("\\") + special);
    return EntryString('"' + quoted + '"').replace('%', "%%");
}

} // namespace

QString StartupShortcutPath() {
    return XdgConfigHome() + "/autostart/" + kProductName + " 高速起動.desktop";
}

TWriteResult SetShortcut(const TFolders& folders) {
    const QString path = StartupShortcutPath();
    if (QFileInfo::exists(path))
        return {};
    const QString program = ProgramPath(folders.Program, kLauncherName);
    const QString name = QString(kProductName) + " 高速起動";
    const QByteArray entry =
        ("[Desktop Entry]\nType=Application\nName=" + name + "\nComment=" + name + "\nExec=" + ExecArgument(program) +
         "\nPath=" + EntryString(folders.Program) + "\nX-GNOME-Autostart-enabled=true\n")
            .toUtf8();
    if (TWriteResult made = MakeFolders(QFileInfo(path).path()); !made)
        return made;
    return WriteFileBytes(path, entry);
}

TWriteResult DelShortcut() {
    const QString path = StartupShortcutPath();
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return TWriteResult::FromErrno(path);
    return {};
}

} // namespace norvel
