#pragma once

#include <QString>

namespace norvel {

/// The version texts of a program or library, which stand in the section "Version" of the file "<name>.version".
struct TOtVersInfo {
    QString FileName;

    /// For example "FileVersion" or "ProductVersion". Empty when the file or the text is missing.
    QString GetVersionString(const QString& name) const;
};

} // namespace norvel
