#include "stations/queries/NoticeLog.h"

#include "foundation/reply/CgiData.h"

namespace norvel {

bool LogServerNotice(const TDatabase& database, const TCgiData& header) {
    if (!database.RunSql("SELECT L60_COL1 FROM L6000000 WHERE L60_COL1 = ?", {header.MsgId}).empty())
        return false;
    database.RunSql("INSERT INTO L6000000 (L60_COL1, L60_COL2, L60_COL3, L60_COL4, L60_COL5, L60_COL6, L60_COL7, "
                    "L60_COL8) VALUES (?, ?, ?, ?, ?, '0', ?, ?)",
                    {header.MsgId, header.Date, header.Time, SqlEnciphered(header.Body.value(0)),
                     SqlEnciphered(header.Body.join("\r\n")), SqlEnciphered(header.Button), SqlEnciphered(header.Url)});
    return true;
}

} // namespace norvel
