#include "mainwindow/route/search/RouteSession.h"

#include "mainwindow/route/search/RouteParams.h"
#include "results/route/Charges.h"
#include "results/route/ResultRows.h"
#include "server/net/ServerErrors.h"
#include "stations/StationData.h"
#include "stations/queries/UsageQueries.h"

#include <QScopeGuard>

namespace norvel {
namespace {

/// Throws for a route that the result list could not show.
void CheckListable(const TRoute& route, bool passMode) {
    TResultRowMaker(passMode).Next(route);
}

} // namespace

TRouteSession::TRouteSession(TResultContext context, QObject* parent) : QObject(parent), context_(std::move(context)) {}

TNorikaeToText& TRouteSession::Writer() const {
    return Require(writer_.get());
}

TTimeKind TRouteSession::ShownTimeKind() const {
    return TimeKindOf(Params());
}

void TRouteSession::ReplaceResult(std::unique_ptr<TTrainDoc> document, const QString& memoKey, bool passMode) {
    for (const TRoute& route : *document->RouteList)
        CheckListable(route, passMode);
    auto writer = std::make_unique<TNorikaeToText>(context_, std::move(document));
    writer->ReplyDateTime = memoKey;
    WriteRoute(*writer, 0, passMode);

    QString section = writer->GetDocument().SearchParams.Get("CS").isEmpty()
                          ? QString()
                          : GetCommuterPassSection(context_.Stations.Database());

    TShownResult replaced{std::exchange(writer_, std::move(writer)), routeIndex_, passMode_,
                          std::exchange(commuterPassSection_, std::move(section))};
    routeIndex_ = 0;
    passMode_ = passMode;
    replaced_ = &replaced;
    const auto shown = qScopeGuard([this] { replaced_ = nullptr; });
    emit ResultReplaced();
    // The page has told the user why it could not show the result; the search it answers ends without success.
    if (!replaced_)
        throw TCancelledError();
}

void TRouteSession::ReplaceRoute(TRoute route, const QString& memoKey) {
    CheckListable(route, passMode_);
    std::swap(Route(), route);
    try {
        WriteShownRoute();
    } catch (const TError&) {
        std::swap(Route(), route);
        WriteShownRoute();
        throw;
    }
    Writer().ReplyDateTime = memoKey;
    emit RouteReplaced();
}

void TRouteSession::SelectRoute(int index) {
    WriteRoute(Writer(), index, passMode_);
    routeIndex_ = index;
    emit SelectionChanged();
}

void TRouteSession::SetPassMode(bool passMode) {
    WriteRoute(Writer(), routeIndex_, passMode);
    passMode_ = passMode;
    emit PassModeChanged();
}

void TRouteSession::ApplyChargeChoice(int leg, int charge) {
    norvel::ApplyChargeChoice(Route(), leg, charge, passMode_);
    emit FareChanged();
    WriteShownRoute();
}

void TRouteSession::WriteShownRoute() const {
    Writer().WriteRouteDetail(routeIndex_, passMode_);
    Writer().WriteRouteSummary(routeIndex_, passMode_);
}

void TRouteSession::Clear() {
    writer_.reset();
    routeIndex_ = 0;
    commuterPassSection_.clear();
    emit ResultReplaced();
}

void TRouteSession::DropShownResult() {
    TShownResult* replaced = std::exchange(replaced_, nullptr);
    if (!replaced || !replaced->Writer) {
        Clear();
        return;
    }
    writer_ = std::move(replaced->Writer);
    routeIndex_ = replaced->RouteIndex;
    passMode_ = replaced->PassMode;
    commuterPassSection_ = std::move(replaced->CommuterPassSection);
    WriteShownRoute();
    emit ResultReplaced();
}

/// A failed attempt empties the files, so they are then written again for the route that stays.
void TRouteSession::WriteRoute(const TNorikaeToText& writer, int index, bool passMode) const {
    try {
        writer.WriteRouteDetail(index, passMode);
        writer.WriteRouteSummary(index, passMode);
    } catch (const TError&) {
        if (HasResult())
            WriteShownRoute();
        throw;
    }
}

} // namespace norvel
