#pragma once

#include "stations/queries/ExpenseEntries.h"

namespace norvel {

/// A row of the memo's list.
struct TMemoRow {
    /// A round trip shows twice its fare.
    explicit TMemoRow(TExpenseEntry entry);

    TExpenseEntry Entry;
    /// Fare 1, none where it is not known in yen; a round-trip discount that the user accepted lasts until the list
    /// is rebuilt.
    std::optional<qint64> ShownFare;

    QString DateText() const;  ///< "yyyy/mm/dd"
    QString BoardText() const; ///< "hh:mm"
    QString LeaveText() const;
    QString WayText() const; ///< "往復" or "片道"
    /// Fare 1, 2 or 3 by its index from 0, with thousands separators and without the unit. Empty for a fare 1 that
    /// is not known: it is no fare of 0 yen. Fares 2 and 3 are extras, which the user leaves empty where there are
    /// none.
    QString FareText(size_t index) const;
    /// The same with its unit, "1,230円"; empty where the text is.
    QString FareYenText(size_t index) const;
};
using TMemoRows = std::vector<TMemoRow>;

/// The rows of the entries, by date and boarding time.
TMemoRows MakeMemoRows(const std::vector<TExpenseEntry>& entries);

/// Days of use, number of uses and the sum of fare 1, as texts with their units. Where the fare of some rows is not
/// known, the sum is that of the others, and `LeftOut` says how many uses it leaves out: "（運賃不明の 1回を除く）".
struct TMemoTotals {
    explicit TMemoTotals(const TMemoRows& rows);

    QString Days;
    QString Count;
    QString Amount;
    QString LeftOut; ///< empty where every fare is known
};

/// The line under the button "計算"; the uses that its sum leaves out are told beneath it.
QString MakeTotalsText(const TMemoRows& rows);

/// Twelve fields a row, in code page 932 and without a heading.
QByteArray BuildCsvText(const TMemoRows& rows);

} // namespace norvel
