#include "maps/launch/LaunchFile.h"

#include "foundation/places/Codes.h"
#include "foundation/places/Coordinates.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/Tool.h"
#include "foundation/text/UrlCoding.h"
#include "foundation/text/ViaParams.h"
#include "foundation/text/Xango.h"
#include "platform/Codec.h"
#include "platform/IniFile.h"

namespace norvel {
namespace {

constexpr char kMainSection[] = "norvelTarvo Online";
constexpr char kLandmarkSection[] = "Landmark";
/// The platform's INI reading returns no more of a value.
constexpr int kMaxValueLength = 2047;
constexpr int kMaxNameBytes = 50;
constexpr int kMaxReadingBytes = 80;
constexpr char kDefaultMeans[] = "徒歩";

/// The keys of one side of the landmark section.
struct TLandmarkSide {
    QString Prefix; ///< "F_" or "T_"
    QString Number; ///< "1" or "2", of the "VN" entries
};

bool IsInteger(const QString& text) {
    return ParseInt64(text).has_value();
}

QString IntegerOr(const QString& text, const char* fallback) {
    return IsInteger(text) ? text : QString(fallback);
}

/// The landmark section of a file, whose names and values are stored transformed.
class TLandmarkSection {
public:
    explicit TLandmarkSection(const TIniDocument& document) : document_(document) {}

    QString Plain(const QString& key) const { return Txango::Decipher(Raw(key)); }
    QString Structured(const QString& key) const {
        return Txango::TransformStructured(Raw(key), Txango::TDirection::Decipher);
    }

private:
    QString Raw(const QString& key) const {
        return document_.Value(Txango::Encipher(kLandmarkSection), Txango::Encipher(key)).left(kMaxValueLength);
    }

    const TIniDocument& document_;
};

TLmAccess UnusedSlot(const TLaunchLookups& lookups) {
    return {kNoLandmarkStation, lookups.Means.value(0, kDefaultMeans), "0", "0"};
}

bool IsUsed(const TLmAccess& slot) {
    return !slot.Code.isEmpty() && slot.Code != kNoLandmarkStation;
}

QString ParseViaNodeStations(const QString& text, TLmEntry& entry, const TLaunchLookups& lookups) {
    for (TLmAccess& slot : entry.Stations)
        slot = UnusedSlot(lookups);
    const std::optional<unsigned> count = ParseHex(text.mid(8, 4));
    if (!count || *count == 0)
        return {};
    static constexpr std::array<qsizetype, 3> kLengths = {24, 36, 48};
    if (*count <= 3 && text.size() != kLengths[*count - 1])
        return "形式エラー";
    for (unsigned index = 0; index < std::min(*count, 3u); ++index) {
        const qsizetype start = 12 + 12 * index;
        const std::optional<unsigned> station = ParseHex(text.mid(start, 4));
        const std::optional<unsigned> minutes = ParseHex(text.mid(start + 4, 4));
        if (!station || !minutes || text.mid(start, 4).size() != 4 || text.mid(start + 4, 4).size() != 4)
            return "形式エラー";
        entry.Stations[index].Code = QString::number(*station);
        entry.Stations[index].Minutes = QString::number(*minutes);
    }
    return {};
}

QString ParseViaNodeName(const QString& text, TLmEntry& entry) {
    entry.Latitude = "0";
    entry.Longitude = "0";
    const std::optional<QString> decoded = UrlDecode(text);
    if (!decoded)
        return "VNN形式エラー";
    const QString rest = decoded->section(';', 1);
    entry.Name = decoded->section(';', 0, 0);
    const QString position = rest.section(',', 1);
    entry.Latitude = position.section(',', 0, 0);
    entry.Longitude = position.section(',', 1);
    return {};
}

QString ParseViaNodeAccess(const QString& text, TLmEntry& entry) {
    for (TLmAccess& slot : entry.Stations) {
        slot.Means.clear();
        slot.Charge = "0";
    }
    const std::optional<QString> decoded = UrlDecode(text);
    if (!decoded)
        return "形式エラー";
    const QStringList items = decoded->split(';');
    for (int index = 0; index < 3 && index < items.size(); ++index) {
        entry.Stations[static_cast<size_t>(index)].Means = items[index].section(':', 0, 0);
        entry.Stations[static_cast<size_t>(index)].Charge = items[index].section(':', 1);
    }
    return {};
}

/// Moves the used access stations to the front.
void CompactStations(TLmEntry& entry, const TLaunchLookups& lookups) {
    std::vector<TLmAccess> used;
    for (const TLmAccess& slot : entry.Stations) {
        if (IsUsed(slot))
            used.push_back(slot);
    }
    for (size_t index = 0; index < entry.Stations.size(); ++index)
        entry.Stations[index] = index < used.size() ? used[index] : UnusedSlot(lookups);
}

TLatLong AverageStationPosition(const TLmEntry& entry, const TLaunchLookups& lookups) {
    qint64 latitude = 0, longitude = 0, count = 0;
    for (const TLmAccess& slot : entry.Stations) {
        const QString code = TTool::Trim(slot.Code);
        if (!IsUsed(slot) || code.isEmpty())
            continue;
        if (const std::optional<TLatLong> position = lookups.StationPosition(code)) {
            latitude += position->Latitude;
            longitude += position->Longitude;
            ++count;
        }
    }
    if (count == 0)
        return {};
    return {static_cast<int>(latitude / count), static_cast<int>(longitude / count)};
}

QString ReadSeparateStations(const TLandmarkSection& section, const QString& prefix, TLmEntry& entry,
                             const TLaunchLookups& lookups) {
    QStringList taken;
    for (int number = 1; number <= 3; ++number) {
        TLmAccess& slot = entry.Stations[static_cast<size_t>(number - 1)];
        slot = UnusedSlot(lookups);
        const QString suffix = QString::number(number);
        const QString code = TTool::TrimWideSpaces(section.Structured(prefix + "ekiCode" + suffix));
        if (code.isEmpty() || taken.contains(code))
            continue;
        QString means = section.Structured(prefix + "Ikikata" + suffix);
        if (means.isEmpty())
            means = kDefaultMeans;
        if (!lookups.Means.contains(means))
            return "行き先一覧にありません";
        slot = {code, means, IntegerOr(section.Plain(prefix + "Funsuu" + suffix), "0"),
                IntegerOr(section.Plain(prefix + "Ryoukin" + suffix), "0")};
        taken << code;
    }
    entry.Latitude = section.Plain(prefix + "Ido");
    entry.Longitude = section.Plain(prefix + "Keido");
    return {};
}

TLaunchLandmark ReadLaunchLandmark(const TLandmarkSection& section, const TLandmarkSide& side,
                                   const TLaunchLookups& lookups) {
    TLaunchLandmark landmark;
    TLmEntry& entry = landmark.Entry;
    const QString style = section.Plain("Style");
    if (style == "param") {
        for (const QString& error : {ParseViaNodeStations(section.Plain("VN" + side.Number), entry, lookups),
                                     ParseViaNodeName(section.Plain("VNN" + side.Number), entry),
                                     ParseViaNodeAccess(section.Plain("VNK" + side.Number), entry)}) {
            if (!error.isEmpty())
                return {entry, error};
        }
        // Landmarks are found by their names, so one without a name cannot be stored.
        if (entry.Name.isEmpty())
            return {entry, "VNN形式エラー"};
    } else if (style == "separate") {
        entry.Name = section.Structured(side.Prefix + "LandName");
        if (QString error = ReadSeparateStations(section, side.Prefix, entry, lookups); !error.isEmpty())
            return {entry, error};
    } else {
        return {entry, "Styleの値がおかしいです"};
    }
    entry.Reading = section.Structured(side.Prefix + "LandYomi");
    entry.StartDate = section.Plain(side.Prefix + "StartDate");
    entry.EndDate = section.Plain(side.Prefix + "EndDate");

    const QString name = TTool::ToFullWidth(entry.Name);
    if (TTool::IsOutsideJisX0208(name))
        return {entry, "名称に使用できない文字があります。"};
    if (Cp932Length(name) > kMaxNameBytes)
        return {entry, "名称が長すぎます。"};
    entry.Name = name;
    if (Cp932Length(entry.Reading) > kMaxReadingBytes)
        return {entry, "よみが長すぎます。"};

    CompactStations(entry, lookups);
    if (!IsUsed(entry.Stations[0]) || lookups.StationName(TTool::Trim(entry.Stations[0].Code)).isEmpty())
        return {entry, "駅が存在しません。"};
    const std::optional<qint64> latitude = ParseInt64(entry.Latitude), longitude = ParseInt64(entry.Longitude);
    if (!latitude || !longitude || !IsWithinJapanBounds(*latitude, *longitude)) {
        const TLatLong average = AverageStationPosition(entry, lookups);
        entry.Latitude = QString::number(average.Latitude);
        entry.Longitude = QString::number(average.Longitude);
    }
    if (entry.StartDate.isEmpty())
        entry.StartDate = kLandmarkOpenStart;
    if (entry.EndDate.isEmpty())
        entry.EndDate = kLandmarkOpenEnd;
    return landmark;
}

std::optional<TLaunchLandmark> ReadSide(const TLandmarkSection& section, const TLandmarkSide& side,
                                        const TLaunchLookups& lookups) {
    const QString style = section.Plain("Style");
    const bool present = (style == "separate" && !section.Structured(side.Prefix + "LandName").isEmpty()) ||
                         (style == "param" && !section.Plain("VN" + side.Number).isEmpty());
    if (!present)
        return std::nullopt;
    return ReadLaunchLandmark(section, side, lookups);
}

/// The landmark of a "VNN" entry: by its code when it is known, else by the name given before ";".
QString PointName(const QString& value, QString& landmarkCode, const TLaunchLookups& lookups) {
    const QString code = value.section(';', 1).left(9);
    QString name = code.size() == 9 && IsLandmarkCode(code) ? lookups.LandmarkName(code) : QString();
    // A code that names no landmark is forgotten; the name then stands as given.
    landmarkCode = name.isEmpty() ? QString() : code;
    if (name.isEmpty())
        name = UrlDecode(value.section(';', 0, 0)).value_or(QString());
    return name;
}

void SetIfGiven(QString& target, const QString& value) {
    if (!value.isEmpty())
        target = value;
}

} // namespace

TLaunchFile ParseLaunchFile(const QByteArray& bytes, const TLaunchLookups& lookups) {
    const TIniDocument document(bytes);
    const auto value = [&](const char* key) { return document.Value(kMainSection, key).left(kMaxValueLength); };
    TLaunchFile file;
    file.Function = value("Function");
    file.Action = value("Action");
    file.StationFrom = value("StationFrom");
    file.StationTo = value("StationTo");
    for (int index = 0; index < 4; ++index)
        file.StationVias[static_cast<size_t>(index)] = value(qPrintable("StationVia" + QString::number(index + 1)));
    file.ChangeLine = value("ChangeLine");
    file.Date = value("Date");
    file.Time = value("Time");
    file.Arrival = value("Arrival");
    file.Priority = value("Priority");
    file.LimitedExpress = value("LimitedExpress");
    file.Airline = value("Airline");
    file.Transfer = value("Transfer");
    file.Param = value("Param");

    const TLandmarkSection section(document);
    file.LandAction = section.Plain("LandAction");
    file.From = ReadSide(section, {"F_", "1"}, lookups);
    file.To = ReadSide(section, {"T_", "2"}, lookups);
    return file;
}

void ParseLaunchParam(const QString& paramText, int function, TLaunch& launch, const TLaunchLookups& lookups) {
    launch.FromLandmarkCode.clear();
    launch.ToLandmarkCode.clear();
    TNtoParams& params = launch.Params;
    for (const QString& item : paramText.split('&')) {
        if (!item.contains('='))
            continue;
        const QString key = item.section('=', 0, 0).toUpper();
        const QString value = item.section('=', 1);
        if (key == "SF" && function != 3 && function != 4) {
            const QString station = function == 2 ? lookups.StationOfLineStation(value) : value;
            SetIfGiven(params.StationFrom, station.isEmpty() ? QString() : lookups.StationName(station));
        } else if (key == "ST") {
            SetIfGiven(params.StationTo, value.isEmpty() ? QString() : lookups.StationName(value));
        } else if (key.size() == 3 && key.startsWith("SV") && key[2] >= '1' && key[2] <= '4') {
            params.StationVias[static_cast<size_t>(key[2].digitValue() - 1)] =
                value.isEmpty() ? QString() : lookups.StationName(value);
        } else if (key == "DT") {
            SetIfGiven(params.Date, value);
        } else if (key == "TM") {
            SetIfGiven(params.Time, value);
        } else if (key == "SR") {
            SetIfGiven(params.Arrival, value);
        } else if (key == "RP") {
            SetIfGiven(params.Priority, value);
        } else if (key == "EP") {
            SetIfGiven(params.LimitedExpress, value);
        } else if (key == "AIR") {
            SetIfGiven(params.Airline, value);
        } else if (key == "CV") {
            SetIfGiven(params.ChangeLine, value);
        } else if ((key == "VNN1" || key == "VNN2") && !value.isEmpty()) {
            // Every saved file has these entries, mostly empty; an empty one keeps the name from "SF" or "ST".
            const bool departure = key == "VNN1";
            QString& code = departure ? launch.FromLandmarkCode : launch.ToLandmarkCode;
            SetIfGiven(departure ? params.StationFrom : params.StationTo, PointName(value, code, lookups));
        }
    }
}

TLaunch ReadLaunchFile(const TLaunchFile& file, const TImportedLandmarks& imported, const TLaunchLookups& lookups) {
    TLaunch launch;
    launch.Function = file.Function;
    launch.Action = file.Action;
    launch.FillInputs = file.LandAction.isEmpty() || file.LandAction == "1";
    TNtoParams& params = launch.Params;
    if (file.StationFrom == kStartPlaceCode && !imported.FromCode.isEmpty()) {
        params.StationFrom = lookups.LandmarkName(imported.FromCode);
        launch.FromLandmarkCode = imported.FromCode;
    } else if (!file.StationFrom.isEmpty()) {
        params.StationFrom = lookups.StationName(file.StationFrom);
    }
    if (file.StationTo == kGoalPlaceCode && !imported.ToCode.isEmpty()) {
        params.StationTo = lookups.LandmarkName(imported.ToCode);
        launch.ToLandmarkCode = imported.ToCode;
    } else if (IsLandmarkCode(file.StationTo)) {
        params.StationTo = lookups.LandmarkName(file.StationTo);
        if (!params.StationTo.isEmpty())
            launch.ToLandmarkCode = file.StationTo;
    } else if (!file.StationTo.isEmpty()) {
        params.StationTo = lookups.StationName(file.StationTo);
    }
    for (size_t index = 0; index < params.StationVias.size(); ++index) {
        if (!file.StationVias[index].isEmpty())
            params.StationVias[index] = lookups.StationName(file.StationVias[index]);
    }
    params.ChangeLine = file.ChangeLine;
    params.Date = file.Date;
    params.Time = file.Time;
    params.Arrival = file.Arrival;
    params.Priority = file.Priority;
    params.LimitedExpress = file.LimitedExpress;
    params.Airline = file.Airline;
    params.Transfer = file.Transfer.isEmpty() ? "1" : file.Transfer;
    launch.ParamText = file.Param;
    if (!file.Param.isEmpty()) {
        // The landmarks of the file's own keys stay unless the parameter string names others.
        const QString from = launch.FromLandmarkCode, to = launch.ToLandmarkCode;
        ParseLaunchParam(file.Param, ParseIntOr(file.Function, -1), launch, lookups);
        if (launch.FromLandmarkCode.isEmpty())
            launch.FromLandmarkCode = from;
        if (launch.ToLandmarkCode.isEmpty())
            launch.ToLandmarkCode = to;
    }
    return launch;
}

TLaunch ReadLaunchParam(const QString& paramText, const TLaunchLookups& lookups) {
    TLaunch launch;
    launch.Function = "0";
    launch.Action = "1";
    launch.Params.Transfer = "1";
    launch.ParamText = paramText;
    ParseLaunchParam(paramText, 0, launch, lookups);
    return launch;
}

THashString AddLaunchParams(const QString& paramText) {
    static const QStringList kExcluded = {"DATE", "DCODE", "V", "ID", "FC", "GZIP", "OEM", "MEDIA"};
    THashString params;
    for (const QString& item : paramText.split('&')) {
        const QString key = item.section('=', 0, 0).toUpper();
        QString value = item.section('=', 1);
        if (!item.contains('=') || key.isEmpty() || kExcluded.contains(key))
            continue;
        if (key == "VNN1" || key == "VNN2")
            value = SanitizeViaNameParam(value);
        else if (key == "VNK1" || key == "VNK2")
            value = SanitizeViaStationsParam(value);
        // Also a place text that was of no valid form leaves the request's own value alone.
        if (!value.isEmpty())
            params.Put(key, value);
    }
    return params;
}

} // namespace norvel
