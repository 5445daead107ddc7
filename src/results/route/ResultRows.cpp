#include "results/route/ResultRows.h"

#include "platform/Codec.h"
#include "results/route/RouteTexts.h"

namespace norvel {
namespace {

constexpr TColor kMainBandColor = 14597288;
constexpr TColor kSubBandColor = 15658734;
constexpr int kCommentBytes = 18;

QString SubRouteLabel(const QString& comment) {
    return "└" + (Cp932Length(comment) > kCommentBytes ? CutToCp932Bytes(comment, kCommentBytes) + "…" : comment);
}

} // namespace

TResultRow TResultRowMaker::Next(const TRoute& route, const QString& previousKey) {
    TResultRow row;
    if (IsSubRoute(route))
        row = {{SubRouteLabel(route.SuggestInfo->Guide->CommentShort)}, kSubRouteKey, kSubBandColor};
    else if (previousKey == kSubRouteKey)
        row = {{" "}, kSubRouteKey, kSubBandColor};
    else
        row = {{"No." + QString::number(++number_)}, kMainRouteKey, kMainBandColor};

    const TLineList& legs = *route.LineList;
    const QString indent = "   ";
    row.Lines << indent + TimeText(*legs.First().StationFrom->Time) + " - " + TimeText(*legs.Last().StationTo->Time);
    row.Lines << indent + QString::number(route.GetTransferCount()) + "回 " + TravelTimeText(*route.Time);
    const QString fare = ShownFareYen(route, passFare_);
    row.Lines << indent + route.Distance + "km" + (fare.isEmpty() ? fare : ' ' + fare);
    return row;
}

} // namespace norvel
