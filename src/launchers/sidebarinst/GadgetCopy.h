#pragma once

#include <QString>

namespace norvel {

/// Writes log lines to the standard error stream, in log mode only.
struct TLogOut {
    bool LogMode = false;

    void Log(const QString& line) const;
};

/// Moves a gadget's folder to where the gadget host looks for it. No symbolic link is followed.
struct TGadgetCopy {
    /// The shared gadget folder when there is one, else the user's.
    static QString SidebarFolder();

    QString Source;
    QString Destination = SidebarFolder();
    TLogOut LogOut = {};

    /// Copies the source into the destination, which it creates when it is missing. True only when the destination
    /// then holds a complete copy, checked file by file (also one that was there before), so that the source may go.
    /// A failed copy leaves nothing behind, and a line in the log.
    bool filecopy() const;

    /// Deletes the source, unless it is the installed gadget itself.
    void filedelete() const;

private:
    QString Installed() const;
};

} // namespace norvel
