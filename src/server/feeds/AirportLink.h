#pragma once

#include "server/feeds/RssReader.h"

#include <stop_token>

namespace norvel {

class TServerSession;

/// The links about getting to and from two airports.
struct TAirportLink {
    /// The feed has no ChannelTitle when the reply was none. Throws TError when the server cannot be reached.
    static TNT_RSSReader RequestLinks(const TServerSession& session, const QString& fromCode, const QString& toCode,
                                      const std::stop_token& stop = {});
};

} // namespace norvel
