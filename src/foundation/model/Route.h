#pragma once

#include "foundation/collections/HashMap.h"
#include "foundation/model/Line.h"
#include "foundation/model/TrafficInfo.h"

namespace norvel {

/// The price of a commuter pass for one term.
struct TCommuterFare {
    QString Term;
    QString Fare;
};

/// The prices of one type of commuter pass, such as "business".
struct TCommuterFareList : TModelList<TCommuterFare> {
    QString Type;
    QString CommuterRegistKey; ///< key under which the pass route can be registered
};

/// The guide texts of a suggested route.
struct TSuggestGuide {
    QString Departure;
    QString Arrival;
    QString Transfer;
    QString CommentLong;
    QString CommentShort;
};

/// Marks a route as one of a group of suggestions.
struct TSuggestInfo {
    QString RouteGroup;
    int Count = 0;
    QString Position; ///< "sub" for a suggested sub-route
    QString SearchKind;
    TOptional<TSuggestGuide> Guide;

    /// Sets the count; a text that is no whole number changes nothing.
    void SetCount(const QString& text);
};

/// One found route.
struct TRoute {
    TOptional<TTime> Time; ///< total travel time
    TOptional<TLineList> LineList;
    QString Distance;

    QString Fare;
    QString FareExtra; ///< stored with the fare when the result screens recompute it
    QString BasicFare;
    QString Charge;
    QString ExceptCommuterFare;
    QString ExceptCommuterBasicFare;
    QString ExceptCommuterCharge;
    THashMap<TCommuterFareList> CommuterFareLists;

    QString PreviousNextTrainKey;
    // Parameters of a follow-up search of this route; never part of a reply.
    QString ParamFT;
    QString ParamFM;
    QString ParamNT;
    QString ParamNM;
    QString ParamSI;

    TOptional<TTrafficInfoNotice> TrafficInfoNotice; ///< this route's copy of the document's notice
    bool ShowTrafficInfo = true;                     ///< whether legs offer their service-status button
    TOptional<TSuggestInfo> SuggestInfo;

    void SetFare(const QString& fare, const QString& extra = {});
    /// Stores the list; a later one of the same type replaces it.
    void AddCommuterFareList(TCommuterFareList list);
    const TCommuterFareList* FindCommuterFareList(const QString& type) const;
    /// Number of changes; throws TError without legs or with a malformed group id.
    int GetTransferCount() const;
};

/// The routes of a reply.
struct TRouteList : TModelList<TRoute> {
    void ReplaceItem(TRoute route, int index) { GetItem(index) = std::move(route); }
};

} // namespace norvel
