#include "stations/queries/NearestStations.h"

#include "foundation/text/CommaText.h"

#include <cmath>
#include <limits>

namespace norvel {
namespace {

const QStringList kKindWords{"住所", "郵便番号", "施設", "最寄り", "駅", "マップコード", "経緯度"};

constexpr TSearchBox kRangeBoxes[] = {
    {3921 / 2, 3225 / 2}, {11764 / 2, 9677 / 2}, {19607 / 2, 16129 / 2}, {39215 / 2, 32258 / 2}};
constexpr int kRangeKm[] = {1, 3, 5, 10};

/// "139,38,1.23" in 1/100 arc-second; nothing when it is no position or too large for the tables.
std::optional<qint64> ParseDegrees(const QString& item) {
    const QStringList fields = SplitCommaText(item);
    if (fields.size() != 3)
        return std::nullopt;
    // Degrees and minutes are whole numbers; only the seconds may have a fraction.
    bool ok[3] = {};
    const qint64 degrees = fields[0].toLongLong(&ok[0]);
    const qint64 minutes = fields[1].toLongLong(&ok[1]);
    const double seconds = fields[2].toDouble(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    const double value =
        std::trunc(static_cast<double>(degrees) * 360000 + static_cast<double>(minutes) * 6000 + seconds * 100);
    if (!std::isfinite(value) || value < std::numeric_limits<qint32>::min() ||
        value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint64>(value);
}

/// The latitude and longitude columns of a coordinate set.
std::pair<QString, QString> SetColumns(int set) {
    const int first = set >= 2 && set <= 5 ? 2 * set : 2;
    return {QString("D60_COL%1").arg(first), QString("D60_COL%1").arg(first + 1)};
}

} // namespace

QString ConvertZenrinText(const QString& text) {
    if (!text.startsWith("ZENRIN,"))
        return {};
    const QStringList fields = SplitCommaText(text);
    if (fields.size() < 2 || !std::ranges::any_of(kKindWords, [&](const QString& word) {
            return word.compare(fields[1], Qt::CaseInsensitive) == 0;
        }))
        return {};
    for (int index = 2; index + 1 < fields.size(); ++index) {
        if (fields[index].count(',') == 2 && fields[index + 1].count(',') == 2)
            return '"' + fields[index] + "\",\"" + fields[index + 1] + '"';
    }
    return {};
}

TSearchBox RangeBox(int rangeIndex) {
    return kRangeBoxes[std::clamp(rangeIndex, 0, 3)];
}

std::optional<int> RangeIndexOfKm(int km) {
    for (int index = 0; index < 4; ++index) {
        if (kRangeKm[index] == km)
            return index;
    }
    return std::nullopt;
}

TNearestStations FindNearestStations(const TDatabase& database, const QString& positionText, TSearchBox box,
                                     int coordinateSet, const std::function<QString(const QString&)>& stationName) {
    const QStringList items = SplitCommaText(positionText);
    const auto longitude = items.size() == 2 ? ParseDegrees(items[0]) : std::nullopt;
    const auto latitude = items.size() == 2 ? ParseDegrees(items[1]) : std::nullopt;
    if (!longitude || !latitude)
        return {};

    const auto query = [&](int set) {
        const auto [latitudeColumn, longitudeColumn] = SetColumns(set);
        return database.TryRunSql("SELECT D60_COL1, " + latitudeColumn + ", " + longitudeColumn +
                                      " FROM D6000000 WHERE " + latitudeColumn + " BETWEEN ? AND ? AND " +
                                      longitudeColumn + " BETWEEN ? AND ?",
                                  {*latitude - box.LatitudeHalf, *latitude + box.LatitudeHalf,
                                   *longitude - box.LongitudeHalf, *longitude + box.LongitudeHalf});
    };
    std::optional<TRows> rows = query(coordinateSet);
    if (rows && rows->empty() && SetColumns(coordinateSet) != SetColumns(1))
        rows = query(1);
    if (!rows)
        return {};

    std::vector<std::pair<qint64, QString>> found;
    for (const TRow& row : *rows) {
        const qint64 north = *latitude - row.At(1).Int();
        const qint64 east = *longitude - row.At(2).Int();
        found.emplace_back(static_cast<qint64>(std::sqrt(static_cast<double>(north * north + east * east))),
                           row.Text(0));
    }
    std::ranges::stable_sort(found, {}, &std::pair<qint64, QString>::first);
    TNearestStations result{TNearestStatus::Nothing, {}};
    for (const auto& [distance, code] : found) {
        if (const QString name = stationName(code); !name.isEmpty())
            result.Names << name;
    }
    if (!result.Names.isEmpty())
        result.Status = TNearestStatus::Hit;
    return result;
}

} // namespace norvel
