#include "foundation/settings/DataKinds.h"

#include "foundation/settings/SettingsFile.h"

namespace norvel {

const QStringList& DataKindCodes() {
    static const QStringList codes = {"00", "10", "20", "30", "40", "50", "60", "70", "80", "90", "A0",
                                      "B0", "C0", "D0", "E0", "F0", "G0", "H0", "I0", "J0", "K0", "L0",
                                      "M0", "N0", "O0", "P0", "P1", "Q0", "R0", "S0", "Z0"};
    return codes;
}

QString GetDataVersionsPath(const TFolders& folders) {
    return folders.InUserData(kDataVersionsFileName);
}

THashString ReadDataVersions(const TFolders& folders) {
    const QString path = GetDataVersionsPath(folders);
    THashString versions;
    for (const QString& code : DataKindCodes())
        versions.Put(code, ReadIniValue(path, code));
    return versions;
}

} // namespace norvel
