#include "stations/queries/NoticeLog.h"

#include "foundation/reply/CgiData.h"

#include <algorithm>

namespace norvel {

bool LogServerNotice(const TDatabase& database, const TCgiData& header, const QString& arrival) {
    // A notice without a text would be announced and then listed as an empty line; a full-width space is text.
    const QString text = header.Body.join(QString());
    if (std::ranges::all_of(text, [](QChar each) { return each == u' ' || each == u'\t'; }))
        return false;
    if (!database.RunSql("SELECT L60_COL1 FROM L6000000 WHERE L60_COL1 = ?", {header.MsgId}).empty())
        return false;
    database.RunSql("INSERT INTO L6000000 (L60_COL1, L60_COL2, L60_COL3, L60_COL4, L60_COL5, L60_COL6, L60_COL7, "
                    "L60_COL8) VALUES (?, ?, ?, ?, ?, '0', ?, ?)",
                    {header.MsgId, header.Date.isEmpty() ? arrival : header.Date, header.Time,
                     SqlEnciphered(header.Body.value(0)), SqlEnciphered(header.Body.join("\r\n")),
                     SqlEnciphered(header.Button), SqlEnciphered(header.Url)});
    return true;
}

} // namespace norvel

namespace norvel {

std::vector<TNoticeHeadline> ListRecentNotices(const TDatabase& database, QDate today) {
    // Dates are compared as texts: every date of the previous calendar year or later comes after this one.
    const QString cutOff = QString::number(today.year() - 1) + "0101";
    std::vector<TNoticeHeadline> notices;
    for (const TRow& row : database.RunSql("SELECT L60_COL1, L60_COL2, L60_COL4 FROM L6000000 WHERE L60_COL2 >= ? "
                                           "ORDER BY L60_COL2 DESC, L60_COL3 DESC",
                                           {cutOff}))
        notices.push_back({row.Text(0), row.Text(1), row.Deciphered(2)});
    return notices;
}

std::optional<TNotice> ReadNotice(const TDatabase& database, const QString& id) {
    const TRow row = database.FirstRow("SELECT L60_COL5, L60_COL7, L60_COL8 FROM L6000000 WHERE L60_COL1 = ?", {id});
    if (!row.Exists())
        return std::nullopt;
    return TNotice{row.Deciphered(0), row.Deciphered(1), row.Deciphered(2)};
}

bool MarkNoticeRead(const TDatabase& database, const QString& id) {
    return database.TryRunSql("UPDATE L6000000 SET L60_COL6 = '1' WHERE L60_COL1 = ?", {id}).has_value();
}

} // namespace norvel
