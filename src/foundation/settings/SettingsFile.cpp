#include "foundation/settings/SettingsFile.h"

#include "platform/Files.h"

#include <QDir>
#include <algorithm>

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

bool IsIniLine(const QByteArray& line) {
    for (const char byte : line)
        if (static_cast<unsigned char>(byte) < 0x20 && byte != '\t')
            return false;
    const QByteArray text = line.trimmed();
    return text.isEmpty() || text.startsWith(';') || text.startsWith('#') ||
           (text.startsWith('[') && text.endsWith(']')) || text.contains('=');
}

QString KeepDamagedSettings(const TFolders& folders, const QDateTime& now) {
    const QString path = GetSettingsPath(folders);
    std::optional<QByteArray> bytes = ReadFileBytes(path);
    if (!bytes)
        return {};
    const QByteArray mark = "\xEF\xBB\xBF"; // that some editors put first
    const bool marked = bytes->startsWith(mark);
    QByteArrayList lines = SplitLines(marked ? bytes->mid(mark.size()) : *bytes);
    if (std::ranges::all_of(lines, IsIniLine))
        return {};
    const QString kept = folders.InUserData("norvel-damaged-" + now.toString("yyyyMMdd-HHmmss") + ".ini");
    const QString damaged =
        QString("設定ファイル（%1）が壊れていました。読み出せた設定を使います。").arg(kSettingsFileName);
    const QString unmended = damaged + "\r\n修復できなかったため、そのままにしてあります。";
    // It may hold the proxy password.
    if (const TWriteResult copied = WriteFileBytes(kept, *bytes, TFileAccess::OwnerOnly); !copied)
        return copied.Told(unmended);
    // What is left is what can be read, so the damage is told once.
    lines.removeIf([](const QByteArray& line) { return !IsIniLine(line); });
    const QByteArray sound = (marked ? mark : QByteArray()) + lines.join("\r\n") + (lines.isEmpty() ? "" : "\r\n");
    if (const TWriteResult mended = WriteFileBytes(path, sound, TFileAccess::OwnerOnly); !mended) {
        // A file that its owner made read-only, or a disk that refuses it: the damaged file is still in its place, so
        // the copy of it is no second file for the user to look after, nor one more at each start.
        QFile::remove(kept);
        return mended.Told(unmended);
    }
    return damaged + "\r\n壊れたファイルは次の場所にあります。\r\n" + QDir::toNativeSeparators(kept);
}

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

bool HasGadgetHost() {
    return false;
}

} // namespace norvel
