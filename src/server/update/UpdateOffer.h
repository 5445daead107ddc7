#pragma once

#include "foundation/collections/HashMap.h"
#include "platform/Folders.h"

namespace norvel {

/// A newer program, as the version list tells it.
struct TProgramOffer {
    bool Newer = false;
    QString DownloadUrl; ///< empty unless a web address
    QString DetailsUrl;  ///< likewise
    QString NewVersion;
    QString NewDate;
};
/// `currentDate` is the installed program's date; empty counts as "00000000".
TProgramOffer ReadProgramOffer(const THashString& versionList, const QString& currentDate);

/// The kinds of data that are newer on the server.
struct TDataOffer {
    THashString DownloadList; ///< code to the local date, a TAB and the address
    THashString ServerDates;
    QString WholeSet; ///< the entry of "Z0": local date, a TAB and the address
};
/// Compares the version list with the local entries ("data.ini" as ReadDataVersions gives it). When every compared
/// kind is newer, or none could be compared, the list is the whole data set alone.
TDataOffer CompareDataVersions(const THashString& versionList, const THashString& localVersions);
/// Asks for the whole data set instead.
void OfferWholeSet(TDataOffer& offer);

/// The address, when it is one of the web; else empty.
QString WebAddressOrEmpty(const QString& address);

/// The newest date among the installed kinds, never before "20020101".
QString GetLatestDataDate(const TFolders& folders);
/// "2024年03月16日"; "2002年01月01日" for anything that is not eight characters.
QString FormatDataDate(const QString& date);

} // namespace norvel
