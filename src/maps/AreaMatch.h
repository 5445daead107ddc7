#pragma once

#include <QString>

#include <stop_token>

namespace norvel {

class TServerSession;

/// The server's page about the surroundings of a station or place. What could not be fetched is 0 or empty.
struct TAreaMatchPage {
    int PageWidth = 0;
    int PageHeight = 0;
    QString PageText;

    bool IsUsable() const { return PageWidth > 0 && PageHeight > 0 && PageText.contains("/html"); }
};

/// Asks for that page. The three values are sent as they are.
struct TGetAreaMatch {
    QString StationCode;
    QString Latitude;
    QString Longitude;

    bool operator==(const TGetAreaMatch&) const = default;

    /// Blocks, and throws when the exchange fails.
    TAreaMatchPage RequestArea(const TServerSession& session, const std::stop_token& stop) const;
};

} // namespace norvel
