#pragma once

#include "foundation/settings/SettingsFile.h"

namespace norvel {

inline constexpr int kHomeCount = 3;

/// The section "LineMap" of the user's settings. A failed write only means that the view is not remembered.
QString ReadLineMapSetting(const TFolders& folders, const QString& key);
/// Writes keys of the line map's section of the user settings.
TWriteResult WriteLineMapSettings(const TFolders& folders, const TSettingValues& values);

/// A favourite place on the line map.
struct THomeSlot {
    QString AreaKey;
    QString StationCode;

    bool IsEmpty() const { return AreaKey.isEmpty() && StationCode.isEmpty(); }
};

/// `slot` counts from 0.
THomeSlot ReadHomeSlot(const TFolders& folders, int slot);
TWriteResult WriteHomeSlot(const TFolders& folders, int slot, const THomeSlot& home);

} // namespace norvel
