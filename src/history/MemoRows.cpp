#include "history/MemoRows.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "platform/Codec.h"

#include <QSet>

namespace norvel {
namespace {

qint64 FareOfAllWays(const TExpenseEntry& entry) {
    return entry.Fares[0].Yen.value_or(0) * (entry.RoundTrip ? 2 : 1);
}

QString TimeText(const QString& time) {
    return time.isEmpty() ? time : time.left(2) + ':' + time.mid(2);
}

} // namespace

TMemoRow::TMemoRow(TExpenseEntry entry) : Entry(std::move(entry)), ShownFare(FareOfAllWays(Entry)) {}

QString TMemoRow::DateText() const {
    return Entry.Date.left(4) + '/' + Entry.Date.mid(4, 2) + '/' + Entry.Date.mid(6);
}

QString TMemoRow::BoardText() const {
    return TimeText(Entry.BoardTime);
}

QString TMemoRow::LeaveText() const {
    return TimeText(Entry.LeaveTime);
}

QString TMemoRow::WayText() const {
    return Entry.RoundTrip ? "往復" : "片道";
}

QString TMemoRow::FareText(size_t index) const {
    return FormatMoney(index == 0 ? ShownFare : Entry.Fares.at(index).Yen.value_or(0));
}

TMemoRows MakeMemoRows(const std::vector<TExpenseEntry>& entries) {
    TMemoRows rows(entries.begin(), entries.end());
    std::ranges::stable_sort(rows, {},
                             [](const TMemoRow& row) { return std::tie(row.Entry.Date, row.Entry.BoardTime); });
    return rows;
}

TMemoTotals::TMemoTotals(const TMemoRows& rows) {
    QSet<QString> dates;
    qint64 amount = 0;
    for (const TMemoRow& row : rows) {
        dates.insert(row.Entry.Date);
        amount += FareOfAllWays(row.Entry);
    }
    Days = QString::number(dates.size()) + "日";
    Count = FormatMoney(std::ssize(rows)) + "回";
    Amount = FormatMoney(amount) + "円";
}

QString MakeTotalsText(const TMemoRows& rows) {
    const TMemoTotals totals(rows);
    return "利用回数 " + totals.Days + ' ' + totals.Count + " 合計金額 " + totals.Amount;
}

QByteArray BuildCsvText(const TMemoRows& rows) {
    QString text;
    for (const TMemoRow& row : rows) {
        const TExpenseEntry& entry = row.Entry;
        text += row.DateText() + ',' + row.BoardText() + ',' + row.LeaveText() + ',' +
                JoinQuotedFields({entry.Route, row.FareText(0), entry.Fares[0].Note, entry.Distance, row.WayText(),
                                  row.FareText(1), entry.Fares[1].Note, row.FareText(2), entry.Fares[2].Note}) +
                "\r\n";
    }
    return EncodeCp932(text);
}

} // namespace norvel
