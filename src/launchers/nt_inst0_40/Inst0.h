#pragma once

#include "platform/Folders.h"
#include "platform/Registry.h"

namespace norvel {

/// What an installer has done before and after it copies the suite. The suite is installed for one user, so only
/// that user's desktop, menu and autostart folders are touched. A step that fails does not hold up the next.
class Tinst0 {
public:
    explicit Tinst0(QString programFolder);

    /// "exterminate" uninstalls; anything else prepares a new installation.
    void Run(const QString& mode) const;

private:
    void Exterminate() const;
    void RemoveInstallerKeys() const;
    void RemoveAssociations(const QStringList& names) const;
    void AnnounceAssociations() const;
    void GrantUsersAccess() const;
    void CallControl(const char* exportName) const;
    void DeleteShortcuts() const;
    void DeleteProgramFiles() const;

    QString programFolder_;
    QString menuFolder_ = XdgDataHome() + "/applications";
    QString mimeFolder_ = XdgDataHome() + "/mime";
    TRegistry registry_ = TRegistry::Standard();
};

} // namespace norvel
