#pragma once

#include "localserver/FeedFolder.h"

#include "foundation/model/TrainDoc.h"
#include "server/net/ServerSession.h"
#include "server/requests/Norikae.h"
#include "support/Testing.h"
#include "support/localserver/LocalServer.h"

namespace norvel {

/// The server on the feed that `kFeed` writes, asked as the route finder asks: from 甲 to 丙 at 7:50, one route.
template <localserver::TFeedFolder (*kFeed)()>
class TFeedSearch : public testing::Test {
protected:
    TFeedSearch() { session_.SetCurrentDate(TLocalServer::kUsualDate); }

    TTrainDoc Search(const THashString& more) {
        THashString params = Params(more);
        TNorikae request(session_, params);
        request.Execute();
        return std::move(*request.GetResult());
    }

    THashString Params(const THashString& more) {
        THashString params{{"history_off", "1"}};
        session_.AddCommonSearchParams(params);
        for (const auto& [key, value] : THashString{{"api", "Norikae"},
                                                    {"SF", Code("甲")},
                                                    {"ST", Code("丙")},
                                                    {"DT", TLocalServer::kUsualDate},
                                                    {"TM", "0750"},
                                                    {"PN", "1"}})
            params.Put(key, value);
        for (const auto& [key, value] : more)
            params.Put(key, value);
        return params;
    }

    static THashString With(THashString params, const THashString& more) {
        for (const auto& [key, value] : more)
            params.Put(key, value);
        return params;
    }

    QString Code(const QString& name) const {
        return QString::number(network_.Stations[network_.FindStationNamed(name).value()].Code);
    }

    // "10 8:00 - 10 8:23": day of the month and time of the departure and of the arrival.
    static QString Span(const TRoute& route) {
        const auto at = [](const TStationPoint& point) {
            return QString("%1 %2:%3").arg(point.Date->Day.toInt()).arg(point.Time->Hour, point.Time->Minute);
        };
        return at(*route.LineList->First().StationFrom) + " - " + at(*route.LineList->Last().StationTo);
    }

    static QStringList Spans(const TTrainDoc& result) {
        QStringList spans;
        if (result.RouteList) {
            for (const TRoute& route : *result.RouteList)
                spans += Span(route);
        }
        return spans;
    }

    localserver::TFeedFolder feed_ = kFeed();
    localserver::TNetwork network_ = feed_.Load();
    TSandbox sandbox_;
    TLocalServer server_{sandbox_, TLocalServer::kUsualTime, feed_.Path()};
    TServerSession session_{sandbox_.Folders(), TSettings()};
};

} // namespace norvel
