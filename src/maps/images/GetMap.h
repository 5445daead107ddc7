#pragma once

#include "foundation/collections/HashMap.h"
#include "maps/images/MapFiles.h"

#include <stop_token>

namespace norvel {

class TServerSession;

/// Exchanges with "getMap.cgi". They block and never throw; a reply that is no picture leaves no image file.
class TGetMap {
public:
    TGetMap(const TServerSession& session, std::stop_token stop) : session_(session), stop_(std::move(stop)) {}

    /// The map around the station or, without one, around the position.
    bool RequestMapImage(const QString& imagePath);
    /// The map of the way between a place and its station, and the text that describes that way.
    bool RequestEndMapImage(const QString& dir, const QString& imagePath);
    bool RequestEndMapInfo(const QString& dir);

    /// Writes the extent file of the last reply, when that had bounds.
    bool WriteExtent(const QString& path) const;
    QString ReplyText() const { return body_.join(QString()); }

    QString StationCode;
    QString Latitude;
    QString Longitude;
    QString Scale; ///< not sent when empty
    QSize Size{800, 800};

private:
    THashString SignedParams(const char* function) const;
    THashString PlaceParams(const char* function, const QString& dir) const;
    void AddImageParams(THashString& params) const;
    std::optional<QByteArray> Send(THashString params);
    bool FetchImage(const THashString& params, const QString& path);

    const TServerSession& session_;
    std::stop_token stop_;
    QStringList headers_;
    QStringList body_;
};

} // namespace norvel
