#include "foundation/settings/SettingsFile.h"

namespace norvel {
namespace {

TIniFile OpenIni(const QString& path) {
    const bool mayHoldPassword = path.endsWith(kSettingsFileName, Qt::CaseInsensitive);
    return TIniFile(path, mayHoldPassword ? TFileAccess::OwnerOnly : TFileAccess::Default);
}

QString SectionOrDefault(const QString& section) {
    return section.isEmpty() ? kSettingsSection : section;
}

} // namespace

QString GetSettingsPath(const TFolders& folders, TSettingsKind kind) {
    return kind == TSettingsKind::User ? folders.InUserData(kSettingsFileName) : folders.InProgram(kSettingsFileName);
}

TIniFile UserSettingsFile(const TFolders& folders) {
    return OpenIni(GetSettingsPath(folders));
}

QString GetProgramDate(const TFolders& folders) {
    return ReadIniValue(GetSettingsPath(folders, TSettingsKind::Program), "program");
}

QString ReadSetting(const TFolders& folders, const QString& key) {
    return ReadIniValue(GetSettingsPath(folders), key);
}

TWriteResult WriteSetting(const TFolders& folders, const QString& key, const QString& value) {
    return WriteSettings(folders, {{key, value}});
}

TWriteResult WriteSettings(const TFolders& folders, const TSettingValues& values) {
    return UserSettingsFile(folders).Update([&](TIniDocument& document) {
        for (const auto& [key, value] : values)
            document.SetValue(kSettingsSection, key, value);
    });
}

QString ReadIniValue(const QString& path, const QString& key) {
    return ReadIniSectionValue({}, path, key);
}

TWriteResult WriteIniValue(const QString& path, const QString& key, const QString& value) {
    return WriteIniSectionValue({}, path, key, value);
}

QString ReadIniSectionValue(const QString& section, const QString& path, const QString& key) {
    return OpenIni(path).ReadString(SectionOrDefault(section), key);
}

TWriteResult WriteIniSectionValue(const QString& section, const QString& path, const QString& key,
                                  const QString& value) {
    return OpenIni(path).WriteString(SectionOrDefault(section), key, value);
}

TWriteResult EnableAllAreas(const TFolders& folders) {
    TSettingValues values;
    for (const char* area : {"SYUTOKEN", "TOUHOKU", "SHINETU", "SHINKANSEN", "CHOUKYORI", "EIDAN"}) {
        values.emplace_back(area, "1");
    }
    return WriteSettings(folders, values);
}

QString DetectOsName() {
    return "WindowsVista";
}

} // namespace norvel
