#pragma once

#include "stations/db/Database.h"

namespace norvel {

struct TCgiData;

/// Stores the system notice of a reply as unread. False when it is stored already. Throws TDatabaseError.
bool LogServerNotice(const TDatabase& database, const TCgiData& header);

} // namespace norvel
