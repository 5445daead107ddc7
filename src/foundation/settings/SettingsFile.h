#pragma once

#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <QDateTime>

#include <utility>
#include <vector>

namespace norvel {

inline constexpr char kSettingsFileName[] = "norvel.ini";
inline constexpr char kSettingsSection[] = "norvelTarvo";

/// In the program folder's file: the text that is appended to a date to sign it.
inline constexpr char kSigningTextKey[] = "SigningText";

enum class TSettingsKind {
    Program, ///< the installation's values, beside the programs
    User,    ///< the user's own, in the user data folder
};
QString GetSettingsPath(const TFolders& folders, TSettingsKind kind = TSettingsKind::User);
/// The user's file, which holds the proxy password and so is readable by nobody else.
TIniFile UserSettingsFile(const TFolders& folders);

/// The program date "yyyymmdd" of the installation; empty when it has none.
QString GetProgramDate(const TFolders& folders);

/// Whether the line is one that a person or a program writes into an INI file: a blank line, a comment, a section
/// heading or a key, without control bytes.
bool IsIniLine(const QByteArray& line);

/// When the user's settings file holds what no editor writes (control bytes, lines that are neither a section nor a
/// key), keeps a copy of it beside it as "norvel-damaged-yyyyMMdd-hhmmss.ini", leaves in the file only the lines that
/// can be read, and gives the message that tells so. Where the file cannot be written, it is left as it is, without a
/// copy, and the message names it and the cause. Empty when the file is sound or missing.
QString KeepDamagedSettings(const TFolders& folders, const QDateTime& now);

/// One value of the user's settings. A missing file or key reads as empty; a write tells whether it worked.
QString ReadSetting(const TFolders& folders, const QString& key);
TWriteResult WriteSetting(const TFolders& folders, const QString& key, const QString& value);
/// Several values in one replacement of the file.
using TSettingValues = std::vector<std::pair<QString, QString>>;
TWriteResult WriteSettings(const TFolders& folders, const TSettingValues& values);

/// One value of any INI file, in kSettingsSection unless another section is named.
QString ReadIniValue(const QString& path, const QString& key);
TWriteResult WriteIniValue(const QString& path, const QString& key, const QString& value);
QString ReadIniSectionValue(const QString& section, const QString& path, const QString& key);
TWriteResult WriteIniSectionValue(const QString& section, const QString& path, const QString& key,
                                  const QString& value);

/// Ticks the six service-status areas that a new user starts with.
TWriteResult EnableAllAreas(const TFolders& folders);

/// Features are switched by this name; "WindowsVista" is the one under which all of them are on.
QString DetectOsName();
/// Whether the desktop has a Sidebar that can host the gadget. No Linux desktop has one, so whatever offers to install
/// the gadget stays hidden.
bool HasGadgetHost();

} // namespace norvel
