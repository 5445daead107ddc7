#include "server/update/DataVersions.h"

#include "foundation/settings/DataKinds.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Tool.h"

namespace norvel {
namespace {

constexpr int kDateLength = 8;
constexpr int kStateAt = 9;
constexpr int kStateLength = 2;

} // namespace

TVersionEntry TVersionEntry::Parse(const QString& text) {
    TVersionEntry entry;
    // An entry that a damaged file garbled is no version, and so goes neither into another record nor to the server.
    if (!IsVersionDate(text.left(kDateLength)))
        return entry;
    entry.Date = text.left(kDateLength);
    if (text.size() >= kStateAt + kStateLength)
        entry.State = text.mid(kStateAt, kStateLength);
    return entry;
}

qint64 TVersionEntry::DateNumber() const {
    return TTool::IsNumeric(Date) ? Date.toLongLong() : 0;
}

bool TVersionEntry::NeedsRecovery() const {
    return State == kStateUnfinished || State == kStateRestoreFailed;
}

bool IsVersionDate(const QString& text) {
    return text.size() == kDateLength && TTool::IsNumeric(text);
}

QString WithState(const QString& entryText, const QString& state) {
    return TVersionEntry{TVersionEntry::Parse(entryText).Date, state}.Text();
}

QString KindFileMask(const QString& code) {
    return 'D' + code + "000??.*";
}

bool IsDataKindFileName(const QString& name) {
    return name.size() > 3 && name.front() == u'D' && DataKindCodes().contains(name.mid(1, 2));
}

TVersionEntry ReadInstalledVersion(const TFolders& folders, const QString& code) {
    return TVersionEntry::Parse(ReadIniValue(GetDataVersionsPath(folders), code));
}

TWriteResult WriteInstalledVersions(const TFolders& folders, const THashString& entries) {
    return TIniFile(GetDataVersionsPath(folders)).Update([&](TIniDocument& document) {
        for (const TEntryString& entry : entries)
            document.SetValue(kSettingsSection, entry.Key, entry.Value);
    });
}

bool HasUnfinishedUpdate(const TFolders& folders) {
    const THashString versions = ReadDataVersions(folders);
    return std::ranges::any_of(
        versions, [](const TEntryString& entry) { return TVersionEntry::Parse(entry.Value).NeedsRecovery(); });
}

} // namespace norvel
