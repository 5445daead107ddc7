#pragma once

#include "foundation/model/TrainDoc.h"
#include "platform/Folders.h"

#include <stop_token>

// The short address under which a phone opens a route, and the text that is sent with it.

namespace norvel {

class TServerSession;

/// Under which id, and until when ("yyyymmdd"), the server keeps a search.
struct TWebPushResult {
    QString Id;
    QString ExpireDate;
};

/// Asks the server to keep a search, of which the user sees the route `routeIndex`. Throws TError.
TWebPushResult GetMobileUrl(TServerSession& session, THashString params, int routeIndex,
                            const std::stop_token& stop = {});

/// What a mail says besides the route.
struct TMobileLink {
    QString Url;
    QString ExpireDate;
    QString HomePage;
};

/// The mail template "D8000000.TXT" filled with the link and the route's digest; a fixed text when that fails.
QStringList BuildMailText(const TFolders& folders, const TTrainDoc& document, int routeIndex, bool passMode,
                          const TMobileLink& link);

} // namespace norvel
