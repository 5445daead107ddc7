#pragma once

#include "platform/Error.h"
#include "stations/db/Database.h"

#include <QDate>

#include <array>
#include <optional>

namespace norvel {

/// One of the three amounts of an entry, with its note.
struct TExpenseFare {
    std::optional<qint64> Yen;
    QString Note;
};

/// One candidate route of a recorded search. The candidates share a key, and the memo lists the one that was taken.
struct TExpenseEntry {
    QString Key; ///< "yyyymmdd" and six more digits
    int Candidate = 0;
    QString Date;      ///< "yyyymmdd"
    QString BoardTime; ///< "hhmm"
    QString LeaveTime;
    QString Route;
    QString Distance; ///< in km
    std::array<TExpenseFare, 3> Fares;
    std::optional<qint64> NormalFare;
    std::optional<qint64> CommuterFare;
    bool UsesCommuterFare = false;
    qint64 RoundTripFare = 0; ///< 0 when there is no discount
    bool RoundTrip = false;
    bool Ticked = false;
};

// The expense table as the memo reads and changes it. Everything here throws TError, having changed nothing.

/// The date of the table's last row; invalid when there is none.
QDate ReadLastExpenseDate(const TDatabase& database);
/// The candidates that were taken on these days, in table order.
std::vector<TExpenseEntry> ReadExpenseEntries(const TDatabase& database, QDate first, QDate last);
/// All candidates of one search, in table order.
std::vector<TExpenseEntry> ReadExpenseCandidates(const TDatabase& database, const QString& key);

/// These store one flag of the entry.
void StoreExpenseTick(const TDatabase& database, const TExpenseEntry& entry);
void StoreExpenseRoundTrip(const TDatabase& database, const TExpenseEntry& entry);
/// Stores what the user can edit, and makes the entry the candidate that was taken.
void StoreExpenseEntry(const TDatabase& database, const TExpenseEntry& entry);

/// Appends all candidates of a search under a new key.
void CopyExpenseSearch(const TDatabase& database, const QString& key);
/// Deletes all candidates of the searches, all of them or, throwing, none: also when a key has no rows.
void DeleteExpenseSearches(const TDatabase& database, const QStringList& keys);
/// What the memo tells when that delete threw: a failed statement as the loss of nothing, with the file and the
/// cause where they are known, and anything else, such as a key without rows, as it stands.
QString DeleteFailureText(const TError& error);

/// What the memo tells when an entry cannot be changed, and when storing the edited entry threw.
inline constexpr char kExpenseUpdateFailed[] = "データの更新が出来ません。";
QString EditFailureText(const TError& error);
/// What the memo tells when copying an entry threw.
QString CopyFailureText(const TError& error);

} // namespace norvel
