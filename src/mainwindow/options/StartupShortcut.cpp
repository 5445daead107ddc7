#include "mainwindow/options/StartupShortcut.h"

#include "mainwindow/Product.h"
#include "platform/Files.h"
#include "platform/Process.h"

#include <QDir>
#include <QFileInfo>

namespace norvel {
namespace {

constexpr char kLauncherName[] = "norvel0";

/// A value of a desktop entry, quoted for the Exec key.
QString Quoted(const QString& path) {
    QString escaped = path;
    for (const char* special : {"\\", "\"", "`", "$"})
        escaped.replace(special, QString("\\") + special);
    return '"' + escaped + '"';
}

} // namespace

QString StartupShortcutPath() {
    return XdgConfigHome() + "/autostart/" + kProductName + " 高速起動.desktop";
}

bool SetShortcut(const TFolders& folders) {
    const QString path = StartupShortcutPath();
    if (QFileInfo::exists(path))
        return true;
    const QString program = ProgramPath(folders.Program, kLauncherName);
    const QString name = QString(kProductName) + " 高速起動";
    const QByteArray entry =
        ("[Desktop Entry]\nType=Application\nName=" + name + "\nComment=" + name + "\nExec=" + Quoted(program) +
         "\nPath=" + folders.Program + "\nX-GNOME-Autostart-enabled=true\n")
            .toUtf8();
    return QDir().mkpath(QFileInfo(path).path()) && WriteFileBytes(path, entry);
}

bool DelShortcut() {
    const QString path = StartupShortcutPath();
    return !QFileInfo::exists(path) || QFile::remove(path);
}

} // namespace norvel
