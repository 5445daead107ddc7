#pragma once

#include "linestatus/StatusPage.h"
#include "server/net/ServerSession.h"

#include <stop_token>

namespace norvel {

/// How a poll ended, short of an error.
enum class TPollOutcome {
    Reports,     ///< the list is complete, and may be empty
    OverAccess,  ///< too many users of the contract are connected
    Refused,     ///< the server would not say which areas have reports
    Unreachable, ///< it told the date, and then could not be reached
};

/// What a poll brought.
struct TPollResult {
    TPollOutcome Outcome;
    TAccidentList Reports = {};
};

/// Asks for the server's date, for the watched areas that have reports, and then for those reports.
/// Throws TCancelledError after a stop request, and TError on any other failure.
TPollResult PollServiceStatus(TServerSession& session, const TStatusAreas& watched, const std::stop_token& stop);

} // namespace norvel
