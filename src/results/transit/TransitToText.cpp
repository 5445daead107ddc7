#include "results/transit/TransitToText.h"

#include "foundation/text/CommaText.h"
#include "results/route/LegParts.h"
#include "results/route/LegRules.h"
#include "results/text/RouteRows.h"

namespace norvel {
namespace {

/// `kind` is "top", "stop", "skip" or "bottom".
QString IntermediateRow(const QString& kind, const QString& quotedName, const QString& color) {
    TRouteRow row;
    row.Symbol = "totyu_eki_body_" + kind;
    row.Name = quotedName;
    row.BandPicture = "line.bmp";
    row.Charge = row.ColorBelow = QuoteField({});
    row.ColorAbove = QuoteField('#' + color);
    row.Icon = row.Symbol + ".gif";
    return row.ToLine();
}

QStringList IntermediateRows(const TLegPart& part, const QString& color) {
    if (!part.Expanded || (part.Stations.empty() && !part.IsLast()))
        return {};
    QStringList lines{IntermediateRow("top", {}, color)};
    for (const TLineTransitInfo* station : part.Stations)
        lines << IntermediateRow(IsSkipped(*station) ? "skip" : "stop", QuoteField(station->Station->StationName),
                                 color);
    return lines << IntermediateRow("bottom", {}, color);
}

QStringList DetailLines(const TResultContext& context, const TRoute& route, bool passMode) {
    QStringList lines;
    size_t partsDone = 0; // of the current leg, each of whose parts has one leg row
    for (TRouteRow row : BuildRouteRows(context, route, passMode)) {
        if (row.Kind != TRouteRowKind::Leg) {
            row.Icon.remove('"');
            lines << row.ToLine();
            continue;
        }
        row.ColorAbove = row.ColorBelow = row.Icon = QString();
        const TLine& leg = route.LineList->GetItem(row.Leg);
        const TLegPart part = SplitLeg(leg, passMode).at(partsDone);
        lines << row.ToLine() << IntermediateRows(part, LegColor(context, leg));
        partsDone = part.IsLast() ? 0 : partsDone + 1;
    }
    return lines;
}

} // namespace

TTransitToText::TTransitToText(TResultContext context, TTrainDoc& document)
    : TTrainToText(std::move(context), "TransitI.TXT", document, "TransitH.TXT") {}

void TTransitToText::WriteRouteSummary(int routeIndex, bool passMode) const {
    if (routeIndex >= RouteCount())
        return;
    WriteFile(HeadingPath(),
              [&] { return QStringList{JoinQuotedFields(RouteSummaryFields(GetDocument(), routeIndex, passMode))}; });
}

void TTransitToText::WriteRouteDetail(int routeIndex, bool passMode) const {
    if (routeIndex >= RouteCount())
        return;
    WriteFile(ItemsPath(),
              [&] { return DetailLines(Context(), GetDocument().RouteList->GetItem(routeIndex), passMode); });
}

} // namespace norvel
