#pragma once

#include "server/requests/JikoInfo.h"

namespace norvel {

class TDatabase;

/// The lines of the memo that shows a line's service status: each operator's text, followed by its reports.
QStringList LineStatusText(const TDatabase& database, const std::vector<JikoRecord>& records);

} // namespace norvel
