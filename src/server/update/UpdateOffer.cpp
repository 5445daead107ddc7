#include "server/update/UpdateOffer.h"

#include "foundation/settings/DataKinds.h"
#include "foundation/settings/SettingsFile.h"
#include "platform/Opener.h"
#include "server/update/DataVersions.h"

#include <QFileInfo>

namespace norvel {
namespace {

constexpr char kNoDate[] = "00000000";
constexpr qint64 kEarliestDataDate = 20020101;

QString Address(const QString& value) {
    return value.mid(9);
}

} // namespace

QString WebAddressOrEmpty(const QString& address) {
    return IsWebAddress(address) ? address : QString();
}

TProgramOffer ReadProgramOffer(const THashString& versionList, const QString& currentDate) {
    const QString program = versionList.Get("PROGRAM");
    TProgramOffer offer;
    offer.NewDate = program.left(8);
    offer.NewVersion = versionList.Get("PROGVER").left(3);
    offer.DownloadUrl = WebAddressOrEmpty(Address(program));
    offer.DetailsUrl = WebAddressOrEmpty(versionList.Get("LOGAPP"));
    const qint64 current = TVersionEntry::Parse(currentDate.isEmpty() ? kNoDate : currentDate).DateNumber();
    offer.Newer = TVersionEntry::Parse(offer.NewDate).DateNumber() > current;
    return offer;
}

TDataOffer CompareDataVersions(const THashString& versionList, const THashString& localVersions) {
    TDataOffer offer;
    bool allNewer = true;
    const QString localWhole = TVersionEntry::Parse(localVersions.Get(kAllKindsCode)).Date;
    offer.WholeSet = localWhole + '\t';
    for (const QString& code : DataKindCodes()) {
        const QString value = versionList.Get(code);
        const QString serverDate = value.left(8);
        // A value that names no date is none: it could only be recorded as a version that no later check reads.
        if (!IsVersionDate(serverDate))
            continue;
        const TVersionEntry local = TVersionEntry::Parse(localVersions.Get(code));
        if (code == kAllKindsCode) {
            offer.WholeSet = local.Date + '\t' + Address(value);
            continue;
        }
        if (TVersionEntry::Parse(serverDate).DateNumber() > local.DateNumber() || local.NeedsRecovery())
            offer.DownloadList.Put(code, local.Date + '\t' + Address(value));
        else
            allNewer = false;
        offer.ServerDates.Put(code, serverDate);
    }
    if (allNewer)
        OfferWholeSet(offer);
    return offer;
}

void OfferWholeSet(TDataOffer& offer) {
    offer.DownloadList = {{kAllKindsCode, offer.WholeSet}};
}

QString GetLatestDataDate(const TFolders& folders) {
    const QString user = GetDataVersionsPath(folders);
    const QString path = QFileInfo::exists(user) ? user : folders.InProgram(kDataVersionsFileName);
    qint64 latest = kEarliestDataDate;
    for (const QString& code : DataKindCodes()) {
        bool isNumber = false;
        const qint64 date = ReadIniValue(path, code).section(u',', 0, 0).toLongLong(&isNumber);
        if (isNumber)
            latest = std::max(latest, date);
    }
    return QString::number(latest);
}

QString FormatDataDate(const QString& date) {
    const QString shown = date.size() == 8 ? date : "20020101";
    return shown.left(4) + "年" + shown.mid(4, 2) + "月" + shown.mid(6, 2) + "日";
}

} // namespace norvel
