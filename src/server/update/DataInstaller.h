#pragma once

#include "platform/Folders.h"
#include "server/update/FileOps.h"

namespace norvel {

/// Replaces sets of shipped tables in the user data folder so that a failure, a cancel or the end of the process
/// never loses a file. Until a run is committed, the folder "Back" holds the first version of every file that the
/// run replaced or removed, and a list of the files that it added; rolling back restores exactly the old state.
/// Both ways of updating data install through it.
class TDataInstaller {
public:
    TDataInstaller(const TFolders& folders, TFileOps& ops);

    QString BackFolder() const { return back_; }
    /// Whether "Back" holds what an unfinished run left.
    bool HasBackup() const;

    /// Starts a run with an empty "Back". False when it cannot be made.
    bool BeginRun();

    /// Installs the files `names` of `source` and removes the files `stale` of the data folder. Every name must
    /// be one of a shipped table. `keepSource` copies, so that the source stays whole. False as soon as something
    /// fails; RollBack then undoes what was done.
    bool InstallSet(const QString& source, const QStringList& names, const QStringList& stale, bool keepSource);

    /// Puts the kept files back, removes the added ones and then "Back". False when something could not be
    /// restored; "Back" then keeps what is left, so that it can be tried again.
    bool RollBack();

    /// Forgets the backups of a run that succeeded.
    void Commit();

private:
    bool KeepOldFile(const QString& name, const QStringList& added);
    QStringList AddedNames() const;
    void RemoveBack();

    const QString data_;
    const QString back_;
    TFileOps& ops_;
};

} // namespace norvel
