#include "localserver/export/Export.h"

#include "foundation/calendar/Dates.h"
#include "foundation/settings/DataKinds.h"
#include "foundation/settings/SettingsFile.h"
#include "foundation/text/Xango.h"
#include "localserver/Addresses.h"
#include "localserver/export/ExportFolder.h"
#include "localserver/export/LineMap.h"
#include "localserver/network/ServiceStatus.h"
#include "platform/Codec.h"
#include "platform/Error.h"
#include "platform/WriteFailure.h"

#include <cerrno>
#include <set>

namespace norvel::localserver {
namespace {

constexpr char kAirportListFile[] = "DR000000.TXT";
constexpr char kMailTemplateFile[] = "D8000000.TXT";
constexpr char kMapAreaListFile[] = "LineMapArea.txt";
constexpr int kCoordinateSets = 3;

QByteArray TextFileBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += EncodeCp932(line) + "\r\n";
    return bytes;
}

void WriteEnciphered(const TDatabase& database, const QString& name, const QStringList& lines) {
    QStringList stored;
    for (const QString& line : lines)
        stored << Txango::Encipher(line);
    WriteDraftFile(database.Folder() + name, TextFileBytes(stored));
}

void ExportStations(const TNetwork& network, const std::vector<TMapArea>& areas, const TDatabase& database) {
    std::vector<int> areaOf(network.Stations.size());
    for (const TMapArea& area : areas)
        for (const int station : area.Stations)
            areaOf[station] = area.Key;
    TTableRows stations, positions, spots, categories, prefectures;
    for (int index = 0; const TNetStation& station : network.Stations) {
        stations.push_back({station.Code, station.Name, station.Reading, station.Aliases, areaOf[index++]});
        positions.push_back({station.Code});
        for (int set = 0; set < kCoordinateSets; ++set)
            positions.back().insert(positions.back().end(),
                                    {ToUnits(station.Position.Latitude), ToUnits(station.Position.Longitude)});
        for (const int category : station.SpotCategories)
            spots.push_back({station.Code, category, ""});
    }
    for (const auto& [code, name] : network.SpotCategories)
        categories.push_back({code, name});
    for (const TPrefecture& prefecture : Prefectures())
        prefectures.push_back({prefecture.Number, prefecture.Name, prefecture.Region});
    WriteExportTable(database, kStationTable, stations);
    WriteExportTable(database, kStationPositionTable, positions);
    WriteExportTable(database, kStationSpotTable, spots);
    WriteExportTable(database, kSpotCategoryTable, categories);
    WriteExportTable(database, kPrefectureTable, prefectures);
}

void ExportLines(const TNetwork& network, const TDatabase& database) {
    TTableRows lines, colours, lineStations, linePrefectures, directions, directionNames;
    QHash<QString, int> nameCodes;
    for (int index = 0; index < int(network.Lines.size()); ++index) {
        const TNetLine& line = network.Lines[index];
        colours.push_back({line.Code, line.Colour});
        if (!network.HasStationTimetables(line))
            continue;
        lines.push_back({line.Code, line.Name});
        std::set<int> prefectures;
        for (int order = 0; const int station : line.Stations) {
            const int code = network.Stations[station].Code;
            lineStations.push_back({line.Code, code, network.LineStationCode(station, index), ++order});
            prefectures.insert(network.Stations[station].Prefecture);
            for (const int direction : {0, 1}) {
                if (network.Departures(station, index, direction).empty())
                    continue;
                const QString name = network.DirectionName(station, index, direction);
                if (!nameCodes.contains(name)) {
                    nameCodes.insert(name, int(directionNames.size()) + 1);
                    directionNames.push_back({nameCodes[name], name});
                }
                directions.push_back({line.Code, code, DirectionCode(direction), nameCodes[name]});
            }
        }
        for (const int prefecture : prefectures)
            linePrefectures.push_back({line.Code, prefecture});
    }
    WriteExportTable(database, kLineTable, lines);
    WriteExportTable(database, kLineColorTable, colours);
    WriteExportTable(database, kLineStationTable, lineStations);
    WriteExportTable(database, kLinePrefectureTable, linePrefectures);
    WriteExportTable(database, kDirectionTable, directions);
    WriteExportTable(database, kDirectionNameTable, directionNames);
}

void ExportAirTravel(const TNetwork& network, const TDatabase& database) {
    TTableRows airlines{{"指定なし", 0, "", ""}, {"利用しない", 1, "", ""}};
    for (const TOperator& company : network.Operators)
        if (company.AirlineCode != 0)
            airlines.push_back({company.Name, company.AirlineCode, company.Name, "airline.bmp"});
    WriteExportTable(database, kAirlineTable, airlines);

    // Under a heading for each region, the capital's first.
    std::map<int, std::vector<const TNetStation*>> regions;
    for (int index = 0; const TNetStation& station : network.Stations)
        if (network.IsAirport(index++))
            regions[RegionOfPrefecture(station.Prefecture)].push_back(&station);
    QStringList rows;
    for (const auto& [region, airports] : regions) {
        const auto add = [&](int code, const QString& name) {
            rows += QString("%1,%2,%3,%4")
                        .arg(QString::number(code), name, QString::number(rows.size() + 1), QString::number(region));
        };
        add(kAirportHeadingCode, "――" + RegionTitle(region) + "――");
        for (const TNetStation* airport : airports)
            add(airport->Code, airport->Name);
    }
    WriteEnciphered(database, kAirportListFile, rows);
}

void ExportServiceStatus(const TDatabase& database) {
    TTableRows groups, areas;
    for (const TStatusGroup& group : StatusGroups())
        groups.push_back({group.Code, group.Name, group.Note});
    for (const TStatusArea& area : StatusAreas())
        areas.push_back({area.Code, area.Group, area.SettingsKey, area.Name});
    WriteExportTable(database, kOperatorTable, groups);
    WriteExportTable(database, kStatusAreaTable, areas);
}

void ExportLinks(const QString& origin, const TDatabase& database) {
    constexpr std::pair<const char*, const char*> kLinks[] = {
        {"RESERVE", "reserve.cgi"}, {"TENKI", "weather.cgi"},   {"SPOT", "spot.cgi"},     {"HOTEL", "hotel.cgi"},
        {"MAP", "map.cgi"},         {"NORIKAEDX", "route.cgi"}, {"SYUDENDX", "route.cgi"}};
    TTableRows links;
    for (const auto& [key, page] : kLinks)
        links.push_back({key, PageAddress(origin, page) + '?'});
    WriteExportTable(database, kLinkTable, links);
    WriteEnciphered(database, kMailTemplateFile, {"この経路は次のアドレスで見られます。", "", "%s"});
}

void ExportLineMaps(const TNetwork& network, const std::vector<TMapArea>& areas, const TDatabase& database) {
    TTableRows files;
    QStringList list;
    for (const TMapArea& area : areas) {
        const QString name = QString("DQ%1").arg(area.Key, 6, 10, QChar('0'));
        files.push_back({area.Key, name + ".MAP"});
        list += area.Name + ',' + QString::number(area.Key);
        WriteEnciphered(database, name + ".MAP", LineMapRecords(network, areas, area));
        WriteEnciphered(database, name + ".txt", LineMapKinds());
    }
    WriteExportTable(database, kMapAreaTable, files);
    WriteEnciphered(database, kMapAreaListFile, list);
}

void ExportVersions(const TNetwork& network, const TDatabase& database) {
    QStringList lines{QString("[%1]").arg(kSettingsSection)};
    for (const QString& kind : DataKindCodes())
        lines += kind + '=' + FormatDate(network.Version) + ",00";
    WriteDraftFile(database.Folder() + kDataVersionsFileName, TextFileBytes(lines));
}

// Said where the user agrees to the terms of use, so that nobody takes a network for another.
void ExportDataNote(const TNetwork& network, const TDatabase& database) {
    constexpr int kNamedOperators = 3;
    constexpr char kDateFormat[] = "yyyy年M月d日";
    QString source = network.Source.Publisher;
    if (source.isEmpty()) {
        QStringList names;
        for (const TOperator& company : network.Operators)
            if (!names.contains(company.Name))
                names += company.Name;
        source = names.mid(0, kNamedOperators).join("、") + (names.size() > kNamedOperators ? "ほか" : "");
    }
    QStringList edition;
    if (!network.Source.Version.isEmpty())
        edition += "版 " + network.Source.Version;
    // The period for which the publisher vouches, where feed_info.txt gives it; else that of the calendar.
    const QDate first = network.Source.First.isValid() ? network.Source.First : network.Calendar.First;
    const QDate last = network.Source.Last.isValid() ? network.Source.Last : network.Calendar.Last;
    edition += first.toString(kDateFormat) + "～" + last.toString(kDateFormat);
    QStringList lines{"　データは、" + source + "が公開した時刻表（" + edition.join("、") + "）から作ったものです。"};
    for (const QString& notice : network.Notices)
        lines += "　" + notice;
    lines += "　実際の運行と異なることがあります。お出かけの前に、各交通機関の案内をお確かめください。";
    WriteDraftFile(database.Folder() + kDataNoteFileName, TextFileBytes(lines));
}

} // namespace

void WriteExportTable(const TDatabase& database, const QString& table, const TTableRows& rows) {
    try {
        WriteTable(database, table, rows);
    } catch (const TDatabaseError& error) {
        const QString path = ExportedPath(database.TablePath(table));
        const int cause = error.MeansFullDisk() ? ENOSPC : error.SystemError();
        throw TError(cause != 0 ? WriteFailureText(path, cause)
                                : QDir::toNativeSeparators(path) + " を書き込めませんでした（" + error.Detail() + "）");
    }
}

void ExportNetwork(const TNetwork& network, const QString& folder, const QString& origin) {
    TExportFolder out(folder);
    const TDatabase database(out.Draft());
    const std::vector<TMapArea> areas = MapAreasOf(network);
    ExportStations(network, areas, database);
    ExportLines(network, database);
    ExportBusTables(network, database);
    ExportAirTravel(network, database);
    ExportServiceStatus(database);
    ExportLinks(origin, database);
    ExportLineMaps(network, areas, database);
    ExportVersions(network, database);
    ExportDataNote(network, database);
    WriteGuessedReadings(network, out);
    out.Commit();
}

} // namespace norvel::localserver
