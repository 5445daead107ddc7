#include "platform/Spreadsheet.h"

#include <QDir>
#include <QStandardPaths>

namespace norvel {

std::optional<TSpreadsheetProgram> FindSpreadsheetProgram() {
    for (const char* name : {"soffice", "libreoffice"}) {
        const QString office = QFileInfo(QStandardPaths::findExecutable(name)).canonicalFilePath();
        const QDir folder = QFileInfo(office).dir();
        if (office.isEmpty() || !folder.exists("libsclo.so") || !folder.exists("libpyuno.so"))
            continue;
        // A distribution's office uses the system's Python, which need not be the first in PATH.
        return TSpreadsheetProgram{office, folder.exists("python") ? folder.filePath("python") : "/usr/bin/python3"};
    }
    return std::nullopt;
}

} // namespace norvel
