#pragma once

#include "server/net/ServerSession.h"

#include <stop_token>

namespace norvel {

/// One exchange with the calendar endpoint.
class TnorvelCalendar {
public:
    /// Throws TError.
    void Download(const TServerSession& session, THashString params, const std::stop_token& stop = {});
    void ParseReply(const QStringList& lines);

    /// Empty when the server answered with an error.
    const QStringList& GetDataLines() const { return dataLines_; }

private:
    QStringList dataLines_;
};

/// Fetches the calendar files of the year of `date`, the year before and the year after; the number written.
/// A failed download ends it and leaves the remaining files as they were.
int RequestCalendarFile(const TServerSession& session, const QString& date, const std::stop_token& stop = {});

enum class TCalendarUpdate {
    Requested, ///< the files were stale: load them again
    Current,
};

/// Requests the calendar files when they are stale. Call it only in online mode. Never throws.
TCalendarUpdate UpdateCalendar(const TServerSession& session, const QString& date, const std::stop_token& stop = {});

} // namespace norvel
