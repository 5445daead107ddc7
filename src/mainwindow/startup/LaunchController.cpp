#include "mainwindow/startup/LaunchController.h"

#include "foundation/tables/PictureNames.h"
#include "foundation/text/Numbers.h"
#include "mainwindow/MainContext.h"
#include "mainwindow/route/RoutePage.h"
#include "mainwindow/shell/Main.h"
#include "mainwindow/shell/PageHost.h"
#include "mainwindow/timetable/TimetablePage.h"
#include "maps/launch/LandmarkImport.h"
#include "platform/Files.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/queries/LinkQueries.h"

#include <QScopeGuard>

namespace norvel {
namespace {

/// The choices of the conditions: priority, limited express, transfer margin.
constexpr int kPriorityCount = 3;
constexpr int kExpressCount = 2;
constexpr int kTransferCount = 4;

/// The index in a list of `count` choices; nothing when the text is no number, which ends the launch.
std::optional<std::optional<int>> ChoiceIndex(const QString& text, int count) {
    const std::optional<int> index = ParseInt(text);
    if (!index)
        return std::nullopt;
    return *index >= 0 && *index < count ? std::optional(*index) : std::optional<int>();
}

} // namespace

TLaunchController::TLaunchController(TMainContext& context, TNorvel90C971B8Main& window)
    : context_(context), window_(window) {}

TLaunchLookups TLaunchController::Lookups() const {
    const TDatabase database = context_.Stations.Database();
    TLaunchLookups lookups{
        .StationName = [this](const QString& code) { return context_.Stations.GetStationName(code); },
        .LandmarkName = [database](const QString& code) { return GetLandmarkName(database, code); },
        .StationOfLineStation = [database](const QString& code) { return GetStationByLineStationCode(database, code); },
        .StationPosition = [database](const QString& code) { return GetStationLatLong(database, code); },
    };
    lookups.Means = LoadRailKindNames(context_.Folders);
    return lookups;
}

TLaunch TLaunchController::Read(const TStartRequest& request) {
    if (request.ParamRequest)
        return ReadLaunchParam(request.ParamText, Lookups());
    const TLaunchFile file = ParseLaunchFile(ReadFileBytes(request.LaunchFilePath).value_or(QByteArray()), Lookups());
    if (file.Function == kLaunchExitFunction)
        return {};
    const TLandmarkImport import = ImportLaunchLandmarks(context_.Stations.Database(), file, context_.Clock);
    if (import.ReloadLandmarks)
        context_.Stations.StartLandmarkLoader(context_.Session.CurrentDate());
    return ReadLaunchFile(file, import.Imported, Lookups());
}

void TLaunchController::Apply(const TStartRequest& request) {
    current_ = request;
    pending_ = 1;
    const auto end = qScopeGuard([this] {
        current_ = {};
        pending_ = 0;
    });
    const TLaunch launch = Read(request);
    const std::optional<int> function = ParseInt(launch.Function);
    if (!launch.FillInputs || !function)
        return;

    // The page.
    const bool route = *function == 0 || *function == 1;
    if (route) {
        window_.ShowSearchPage(TPageKind::Transfer, TSubPage::Result);
    } else if (*function >= 2 && *function <= 4 && window_.Pages().HasPage(TPageKind(*function - 1))) {
        window_.ShowSearchPage(TPageKind(*function - 1), TSubPage::Result);
    }

    if (!launch.Action.isEmpty()) {
        const std::optional<int> action = ParseInt(launch.Action);
        if (!action)
            return;
        pending_ += *action;
    }

    const THashString requestParams = AddLaunchParams(launch.ParamText);
    if (route) {
        TRoutePage& page = window_.RoutePage();
        TRouteQuery query = page.Query();
        const bool complete = FillRoute(launch, *function, query);
        page.ApplyQuery(query);
        if (complete && pending_ == 2)
            page.Search(requestParams);
    } else if (*function == 2) {
        FillTimetable(launch);
        if (pending_ == 2)
            window_.TimetablePage().Search(requestParams);
    }
}

bool TLaunchController::FillRoute(const TLaunch& launch, int function, TRouteQuery& query) const {
    const TNtoParams& params = launch.Params;
    const TStationData& stations = context_.Stations;
    query.TimeKind = function == 1 ? TTimeKind::LastTrain : TTimeKind::Departure;
    const auto place = [&](const QString& name, const QString& landmarkCode) {
        const QString code = landmarkCode.isEmpty() ? stations.GetStationCode(name) : landmarkCode;
        return TRoutePlace{name, code, code.isEmpty() || !landmarkCode.isEmpty()};
    };
    if (!params.StationFrom.isEmpty())
        query.Board = place(params.StationFrom, launch.FromLandmarkCode);
    if (!params.StationTo.isEmpty())
        query.Leave = place(params.StationTo, launch.ToLandmarkCode);
    for (size_t index = 0; index < query.Vias.size(); ++index) {
        const QString& name = params.StationVias[index];
        query.Vias[index] = name.isEmpty() ? TRoutePlace{} : TRoutePlace{name, stations.GetStationCode(name)};
    }
    if (!params.ChangeLine.isEmpty())
        query.AbsoluteTransfer = params.ChangeLine == "1";

    // Date and time: a time alone is today's, or tomorrow's for an hour after midnight given later in the day.
    const QDateTime now = context_.Clock.Now();
    const QDate date = QDate::fromString(params.Date, "yyyyMMdd");
    const QTime time = QTime::fromString(params.Time, "hhmm");
    if (date.isValid())
        query.Date = date;
    if (function == 0 && time.isValid()) {
        query.Time = time;
        if (params.Date.isEmpty())
            query.Date = time.hour() <= 2 && now.time().hour() >= 3 ? now.date().addDays(1) : now.date();
    }
    if (params.Date.isEmpty() && params.Time.isEmpty()) {
        const QDateTime soon = now.addSecs(60 * context_.Settings.Get().NowValue);
        query.Date = soon.date();
        query.Time = soon.time();
    }

    if (function == 0 && !params.Arrival.isEmpty())
        query.TimeKind = params.Arrival == "0" ? TTimeKind::Departure : TTimeKind::Arrival;
    if (function == 0 && !params.Priority.isEmpty()) {
        const auto priority = ChoiceIndex(params.Priority, kPriorityCount);
        if (!priority)
            return false;
        query.Priority = priority->value_or(query.Priority);
    }
    if (!params.LimitedExpress.isEmpty()) {
        const auto express = ChoiceIndex(params.LimitedExpress, kExpressCount);
        if (!express)
            return false;
        query.Express = express->value_or(query.Express);
    }
    if (function == 0 && !params.Priority.isEmpty()) {
        const auto transfer = ChoiceIndex(params.Transfer, kTransferCount);
        if (!transfer)
            return false;
        query.Transfer = transfer->value_or(query.Transfer);
    }
    if (!params.Airline.isEmpty()) {
        const TChoices airlines = ListAirlines(stations.Database());
        qsizetype chosen = 0;
        for (qsizetype index = 0; index < std::ssize(airlines); ++index) {
            if (airlines[static_cast<size_t>(index)].Code == params.Airline)
                chosen = index;
        }
        if (!airlines.empty())
            query.Air = airlines[static_cast<size_t>(chosen)].Code;
    }
    return true;
}

void TLaunchController::FillTimetable(const TLaunch& launch) {
    const QString& name = launch.Params.StationFrom;
    if (name.isEmpty())
        return;
    if (const QString code = context_.Stations.GetStationCode(name); !code.isEmpty())
        window_.TimetablePage().TakeStation(code, TStationSlot::Current);
}

} // namespace norvel
