#pragma once

#include "foundation/collections/HashMap.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <QStringList>

namespace norvel {

/// The state part of a version entry.
inline constexpr char kStateInstalled[] = "00";
inline constexpr char kStateUnfinished[] = "01";
inline constexpr char kStateRestoreFailed[] = "99";

/// The code that stands for the whole data set, and the one whose entry nobody but the installation writes.
inline constexpr char kAllKindsCode[] = "Z0";
inline constexpr char kFixedKindCode[] = "P1";

/// The downloader's waiting folder and its record, in the user data folder.
inline constexpr char kFetchFolderName[] = "datafetch";
inline constexpr char kFetchVersionsFileName[] = "datafetch.ini";
inline constexpr char kFetchVersionsSection[] = "Ver";

/// A version entry "yyyymmdd,ss" of "data.ini" or "datafetch.ini".
struct TVersionEntry {
    QString Date = "00000000";
    QString State = kStateInstalled;

    /// A missing or short text, or one whose first eight characters are no date, reads as "00000000,00".
    static TVersionEntry Parse(const QString& text);
    QString Text() const { return Date + ',' + State; }
    /// The date as a number; 0 when it is none.
    qint64 DateNumber() const;
    /// "01" or "99": an update or a restore did not finish.
    bool NeedsRecovery() const;
};

/// Whether the text is a date of a version as an answer gives it: eight digits, "yyyymmdd".
bool IsVersionDate(const QString& text);

/// The same entry with another state.
QString WithState(const QString& entryText, const QString& state);

/// "D" + code + "000??.*": the files of one kind.
QString KindFileMask(const QString& code);
/// Whether a file name is one of the shipped tables: "D" followed by one of the 31 codes.
bool IsDataKindFileName(const QString& name);

/// The user's "data.ini", key by key.
TVersionEntry ReadInstalledVersion(const TFolders& folders, const QString& code);
/// Writes several entries in one replacement of the file.
TWriteResult WriteInstalledVersions(const TFolders& folders, const THashString& entries);

/// Any kind of the user's "data.ini" is left at "01" or "99".
bool HasUnfinishedUpdate(const TFolders& folders);

} // namespace norvel
