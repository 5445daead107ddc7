#include "platform/OtVersInfo.h"

#include "platform/IniFile.h"

#include <QFile>

namespace norvel {

QString TOtVersInfo::GetVersionString(const QString& name) const {
    return QFile::exists(FileName) ? TIniFile(FileName + ".version").ReadString("Version", name) : QString();
}

} // namespace norvel
