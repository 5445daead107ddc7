#pragma once

#include "stations/db/Database.h"

#include <QDate>

namespace norvel {

struct TCgiData;

/// Stores the system notice of a reply as unread, dated `arrival` ("yyyymmdd") when the reply names no date. False
/// when it is stored already or has no text to show. Throws TDatabaseError.
bool LogServerNotice(const TDatabase& database, const TCgiData& header, const QString& arrival);

/// One line of the list of logged notices.
struct TNoticeHeadline {
    QString Id;
    QString Date; ///< "yyyymmdd"
    QString Headline;
};
/// The notices dated in the year before `today` or later, newest first. Throws TDatabaseError.
std::vector<TNoticeHeadline> ListRecentNotices(const TDatabase& database, QDate today);

/// What one notice says, and where its button leads.
struct TNotice {
    QString Text;
    QString ButtonText;
    QString Link;
};
/// Nothing when there is no such notice or it cannot be read.
std::optional<TNotice> ReadNotice(const TDatabase& database, const QString& id);
/// False on failure.
bool MarkNoticeRead(const TDatabase& database, const QString& id);

} // namespace norvel
