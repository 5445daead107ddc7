#include "history/MemoRows.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "platform/Codec.h"

#include <QSet>

namespace norvel {
namespace {

std::optional<qint64> FareOfAllWays(const TExpenseEntry& entry) {
    const std::optional<qint64>& fare = entry.Fares[0].Yen;
    return fare ? std::optional(*fare * (entry.RoundTrip ? 2 : 1)) : std::nullopt;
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
    if (index != 0)
        return FormatMoney(Entry.Fares.at(index).Yen.value_or(0));
    return ShownFare ? FormatMoney(*ShownFare) : QString();
}

QString TMemoRow::FareYenText(size_t index) const {
    const QString text = FareText(index);
    return text.isEmpty() ? text : text + "円";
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
    qint64 unknown = 0;
    for (const TMemoRow& row : rows) {
        dates.insert(row.Entry.Date);
        const std::optional<qint64> fare = FareOfAllWays(row.Entry);
        amount += fare.value_or(0);
        unknown += fare ? 0 : 1;
    }
    Days = QString::number(dates.size()) + "日";
    Count = FormatMoney(std::ssize(rows)) + "回";
    Amount = FormatMoney(amount) + "円";
    if (unknown > 0)
        LeftOut = QString("（運賃不明の %1回を除く）").arg(FormatMoney(unknown));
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
