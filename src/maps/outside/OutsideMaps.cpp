#include "maps/outside/OutsideMaps.h"

#include "foundation/model/Route.h"
#include "foundation/places/Coordinates.h"
#include "foundation/settings/SettingsStore.h"
#include "foundation/startup/FolderUpkeep.h"
#include "foundation/startup/StartupFiles.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/Tool.h"
#include "maps/outside/MapCsv.h"
#include "maps/outside/MapScript.h"
#include "maps/outside/MapTexts.h"
#include "maps/outside/Products.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Opener.h"
#include "platform/Process.h"
#include "server/net/ServerSession.h"
#include "stations/StationData.h"
#include "stations/queries/LandmarkQueries.h"
#include "stations/queries/LinkQueries.h"

#include <QScopedValueRollback>
#include <QUrl>

namespace norvel {
namespace {

// The columns of the position table that suit each program.
constexpr int kPindleCoordinates = 1;
constexpr int kAtlasCoordinates = 2;
constexpr int kCommonCoordinates = 3;

constexpr char kServiceIconName[] = "its-mo Navi_jiko.ico";

/// Ends a hand-over with a warning; a plain TError ends it with an error.
struct TMapWarning : TError {
    explicit TMapWarning(const QString& text, QString caption = {}) : TError(text), Caption(std::move(caption)) {}

    QString Caption;
};

void RequireStarted(bool started) {
    if (!started)
        throw TMapWarning("連携先地図ソフトの起動に失敗しました。\r\n「オプション」の「連携機能」をご確認ください。",
                          "連携地図ソフトの起動");
}

void Write(const QString& path, const QStringList& lines) {
    RequireStarted(WriteTextLines(path, lines));
}

} // namespace

std::optional<TMapPoint> TMapPoint::Parse(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    const QStringList items = text.split('&');
    return TMapPoint{FindNamedValue(items, "StCode").remove(' '),
                     {FindNamedValue(items, "Lat").toInt(), FindNamedValue(items, "Lon").toInt()}};
}

TOutsideMaps::TOutsideMaps(TSettingsStore& settings, const TStationData& stations, const TServerSession& session,
                           const TOpener& opener, TTell tell)
    : settings_(settings), folders_(settings.Folders()), stations_(stations), session_(session), opener_(opener),
      tell_(std::move(tell)), programs_(TMapProgramTable::LoadMapProgramTable(folders_)) {}

void TOutsideMaps::DetectInstalledMapPrograms() {
    // The detection and a hand-over to MapFan share one request file.
    if (launchBusy_ || jobs_.RunningCount() > 0)
        return;
    const auto detect = [programs = programs_, folders = folders_](std::stop_token) mutable {
        programs.DetectInstalledMapPrograms(folders);
        return programs;
    };
    jobs_.Start(detect, [this](const std::optional<TMapProgramTable>& detected) {
        programs_ = detected.value_or(programs_);
        settings_.Update([this](TSettings& settings) { programs_.ConvertMapSettings(settings); });
        emit Detected();
    });
}

void TOutsideMaps::HandOver(const std::function<void()>& steps) {
    if (launchBusy_)
        return;
    const QScopedValueRollback busy(launchBusy_, true);
    try {
        steps();
    } catch (const TMapWarning& warning) {
        tell_({warning.Message(), true, warning.Caption});
    } catch (const TError& error) {
        tell_({error.Message()});
    }
}

void TOutsideMaps::LaunchOutsideMap(const QString& place, const std::optional<TMapPoint>& point) {
    HandOver([&] {
        if (point && !IsWithinJapanBounds(point->Position.Latitude, point->Position.Longitude))
            throw TError("緯度経度がサポートされていない範囲のため、\r\n地図が表示できません。");
        ShowPlace(programs_.StationMapKind(settings_.Get()), place, point);
    });
}

void TOutsideMaps::ShowPlace(const QString& kind, const QString& place, const std::optional<TMapPoint>& point) {
    if (kind == kOwnMap) {
        if (const QString link = GetLinkUrl(stations_.Database(), session_.Endpoints(), "MAP"); !link.isEmpty())
            opener_.OpenWebAddress(link + "ST=" + place);
    } else if (kind == kInvMap) {
        ClearCsvFolder();
        const auto [name, position] = Locate(place, point, CoordinateSet(kCommonCoordinates));
        Write(CsvFolder() + "map.csv", MakePlaceCsv(name, position));
        StartInv("h");
    } else if (kind == kAtlasMap || kind == kPindleMap) {
        CheckScriptProgram(kind);
        const bool atlas = kind == kAtlasMap;
        const auto [name, position] =
            Locate(place, point, CoordinateSet(atlas ? kAtlasCoordinates : kPindleCoordinates));
        const QString fileName = atlas ? "map.mps" : "pindle_map.mps";
        Write(folders_.InProgram(fileName), MakePlaceScript(name, position));
        OpenScript(kind, fileName);
    } else if (kind == kZenrinMap) {
        const QStringList degrees = ScriptPosition(Locate(place, point, kCommonCoordinates).Position).split(',');
        const QString position = DmsToSeconds(degrees[1]) + ',' + DmsToSeconds(degrees[0]);
        RequireStarted(IsZisInstalled() && StartProgram(GetZisProgram(), {"1", position, "3", "1", "NULL", "1"}));
    } else if (kind == kMapFan) {
        RequireStarted(programs_.IsMapProgramInstalled(kind));
        const TLatLong position = Locate(place, point, kCommonCoordinates).Position;
        RequireStarted(CallMapFan(folders_, position.Latitude, position.Longitude) >= 0);
    }
}

TOutsideMaps::TNamedPosition TOutsideMaps::Locate(const QString& place, const std::optional<TMapPoint>& point,
                                                  int coordinateSet) const {
    if (point)
        return {GetLandmarkName(stations_.Database(), point->Code), point->Position};
    const QString code = place.section('&', 0, 0);
    const auto position = GetStationLatLong(stations_.Database(), code, coordinateSet);
    if (!position || position->Latitude == 0 || position->Longitude == 0)
        throw TError("緯度経度がサポートされていない駅のため、\r\n地図が表示できません。");
    return {stations_.GetStationName(code), *position};
}

bool TOutsideMaps::HasRouteMapProgram() const {
    return programs_.AnyMapProgramInstalled() && !programs_.RouteMapKind(settings_.Get()).isEmpty();
}

void TOutsideMaps::ExportRoute(const TPlotRequest& request) {
    HandOver([&] {
        const QString kind = programs_.RouteMapKind(settings_.Get());
        if (kind == kInvMap)
            WriteRouteMapCsv(request);
        else if (kind == kAtlasMap || kind == kPindleMap)
            WriteRouteMapScript(request, kind);
    });
}

void TOutsideMaps::WriteRouteMapScript(const TPlotRequest& request, const QString& kind) {
    CheckScriptProgram(kind);
    const int usualSet = settings_.Get().CMap == kAtlasMap ? kAtlasCoordinates : kPindleCoordinates;
    const TRoutePlot plot = PlotRoute(request, stations_.Database(), CoordinateSet(usualSet));
    const QString fileName = kind == kAtlasMap ? "norvel.mps" : "pindle.mps";
    Write(folders_.InProgram(fileName), MakeRouteScript(request, plot));
    CheckPlot(plot);
    OpenScript(kind, fileName);
}

void TOutsideMaps::WriteRouteMapCsv(const TPlotRequest& request) {
    ClearCsvFolder();
    if (!ClearOutputFolder(CsvFolder() + "unkou/"))
        throw TError("運行情報削除失敗");
    const TRoutePlot plot = PlotRoute(request, stations_.Database(), CoordinateSet(kCommonCoordinates));
    const QString prefix = RouteCsvPrefix();
    for (int number = 1; const TPlotLeg& leg : plot.Legs)
        Write(prefix + '_' + QString::number(number++) + ".csv", MakeLegCsv(leg));
    if (!plot.SingleLeg)
        WriteServiceInfo(request, plot);
    CheckPlot(plot);
    StartInv(plot.SingleLeg ? "i" : "k");
}

void TOutsideMaps::WriteServiceInfo(const TPlotRequest& request, const TRoutePlot& plot) const {
    const QString criteriaUrl = session_.Endpoints().PageUrl(
        "linestatus_support.cgi", QUrl::toPercentEncoding(session_.Oem()), QUrl::toPercentEncoding(session_.Media()));
    std::optional<QStringList> icons;
    for (int number = 0; const TPlotLeg& leg : plot.Legs) {
        ++number;
        if (!leg.Line->TrafficInfo || leg.Line->TrafficInfo->isEmpty())
            continue;
        const QString page = CsvFolder() + "unkou/unkou_" + QString::number(number) + ".html";
        if (const TTrafficInfoNotice* notice = request.Route.TrafficInfoNotice.Get())
            Write(page, MakeServiceInfoPage(*notice, *leg.Line->TrafficInfo, stations_.Database(), criteriaUrl));
        icons = icons.value_or(QStringList{ServiceIconHeader()}) + MakeServiceIconRows(leg, page);
    }
    if (!icons)
        return;
    CopyFileTo(folders_.InProgram(QString("ICON/") + kServiceIconName), CsvFolder() + kServiceIconName);
    Write(RouteCsvPrefix() + "_jiko.csv", *icons);
}

void TOutsideMaps::CheckPlot(const TRoutePlot& plot) const {
    if (plot.HasPlaceOutOfRange)
        throw TError("緯度経度がサポートされていない範囲を含むため、\r\n表示できません。");
    if (plot.HasUnknownStation)
        tell_({"緯度経度がサポートされていない駅を含むため、\r\n表示がうまく行われない場合があります。", true});
}

int TOutsideMaps::CoordinateSet(int usual) const {
    return settings_.Get().LocationData >= 1 ? settings_.Get().LocationData : usual;
}

QString TOutsideMaps::CsvFolder() const {
    return folders_.InUserData("ZenrinCsv") + '/';
}

QString TOutsideMaps::RouteCsvPrefix() const {
    return CsvFolder() + programs_.GetMapProgramName(kInvMap).replace('/', u'／');
}

void TOutsideMaps::ClearCsvFolder() const {
    if (!ClearOutputFolder(CsvFolder()))
        throw TError("CSVファイルの削除に失敗しました。");
}

/// The mode is "h" for a place, "i" for one leg and "k" for a whole route.
void TOutsideMaps::StartInv(const QString& mode) const {
    const QString folder = settings_.Get().SPath ? TTool::GetShortPath(CsvFolder()) : CsvFolder();
    const int result = StartInvMap(" 8 \"" + folder + "\" " + mode + " 0 0");
    RequireStarted(result != 1 && result != 2);
}

void TOutsideMaps::CheckScriptProgram(const QString& kind) const {
    if (kind == kPindleMap)
        return RequireStarted(programs_.IsMapProgramInstalled(kind));
    const TMpsAssociation association = CheckMpsAssociation(folders_);
    if (association == TMpsAssociation::Error)
        throw TMapWarning("アトラスファイル関連付けチェックでエラーが発生しました。");
    if (association == TMpsAssociation::NotAssociated)
        throw TMapWarning("プロアトラスファイルへの関連付けがされておりません。（mpsファイル）");
    RequireStarted(association == TMpsAssociation::Associated);
}

void TOutsideMaps::OpenScript(const QString& kind, const QString& fileName) const {
    if (kind == kAtlasMap)
        return RequireStarted(opener_.OpenLocalFile(folders_.InProgram(fileName)));
    const QString version = QString::number(QueryGeobridgeVersion(folders_));
    RequireStarted(StartProgram(folders_.InProgram("PindleOLE"), {fileName, version}, folders_.Program));
}

} // namespace norvel
