#pragma once

#include <QString>

namespace norvel {

/// The folders of one installation and one user, as absolute paths without a trailing "/".
struct TFolders {
    QString Program;  ///< the programs and their shipped data
    QString UserData; ///< settings, tables and reply copies

    /// The folder of the running program and "$XDG_DATA_HOME/norvel", which is created for the user alone. An export
    /// that was interrupted in either is settled first (SettleExportFolder), so that no program reads half of one; a
    /// roll-back that cannot finish is kept as a repair note of the running program, which its start tells.
    static TFolders Standard();

    QString InProgram(const QString& name) const;  ///< see ResolvePath
    QString InUserData(const QString& name) const; ///< see ResolvePath
};

/// Joins a folder and a relative name. The name may use "\" and, where the file exists, any letter case.
QString ResolvePath(const QString& folder, const QString& name);

/// Creates the folder, and its parents, with mode 0700; a folder that is there is left as it is. True when it exists
/// afterwards.
bool MakePrivateFolder(const QString& path);

QString RunningProgramPath();
QString XdgDataHome();
QString XdgConfigHome();
QString DesktopFolder();

/// The user's private folder for locks and sockets.
QString RuntimeFolder();

} // namespace norvel
