#pragma once

#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

inline constexpr char kAlarmTooLate[] = "現時刻より前になる\r\nアラームは設定できません。";
inline constexpr int kMaxAlarmMinutes = 99;

/// An alarm as the user sets it.
struct TAlarmChoice {
    int Minutes = 10;       ///< before the departure
    QString ImagePath = {}; ///< a picture or a video
    QString SoundPath = {}; ///< empty for a silent alarm
};

/// The paths of the sounds beside the programs, by name.
QStringList ListAlarmSounds(const TFolders& folders);

/// The paths of the BMP pictures, the JPEG pictures and the videos beside the programs, each group by name.
QStringList ListAlarmImages(const TFolders& folders);

/// These go by the extension.
bool IsAlarmSound(const QString& path);
bool IsAlarmImage(const QString& path); ///< a picture or a video
bool IsAlarmVideo(const QString& path);

} // namespace norvel
