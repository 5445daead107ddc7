#include "maps/linemap/LineMapSettings.h"

#include "platform/IniFile.h"

namespace norvel {
namespace {

constexpr char kSection[] = "LineMap";

QString HomeKey(int slot) {
    return "Home" + QString::number(slot + 1);
}

} // namespace

QString ReadLineMapSetting(const TFolders& folders, const QString& key) {
    return UserSettingsFile(folders).ReadString(kSection, key);
}

TWriteResult WriteLineMapSettings(const TFolders& folders, const TSettingValues& values) {
    return UserSettingsFile(folders).Update([&](TIniDocument& settings) {
        for (const auto& [key, value] : values)
            settings.SetValue(kSection, key, value);
    });
}

THomeSlot ReadHomeSlot(const TFolders& folders, int slot) {
    const QString text = ReadLineMapSetting(folders, HomeKey(slot));
    return {text.section(',', 0, 0), text.section(',', 1, 1)};
}

TWriteResult WriteHomeSlot(const TFolders& folders, int slot, const THomeSlot& home) {
    return WriteLineMapSettings(folders, {{HomeKey(slot), home.AreaKey + ',' + home.StationCode}});
}

} // namespace norvel
