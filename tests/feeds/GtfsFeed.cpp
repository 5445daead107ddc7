#include "feeds/GtfsFeed.h"

#include "platform/Error.h"
#include "platform/Files.h"

#include <QDir>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <ranges>
#include <set>

namespace norvel::feeds {
namespace {

// The rows of a CSV file as RFC 4180 has them, with the column names of its first row. Blanks around a field that is
// not quoted are no part of it, as feeds that put a blank after each comma mean it. A field that goes on after its
// quoted text ("C" CROSS RD.JN.) is the name as it is written, quotes and all.
class TTable {
public:
    TTable(const QString& folder, const QString& name, bool required) {
        const std::optional<QByteArray> bytes = ReadFileBytes(QDir(folder).filePath(name));
        if (!bytes) {
            if (required)
                throw TError(name + " cannot be read");
            return;
        }
        // UTF-8, or UTF-16 where the file begins with its byte order mark.
        QString text = bytes->startsWith("\xFF\xFE")   ? QStringDecoder(QStringDecoder::Utf16LE)(*bytes)
                       : bytes->startsWith("\xFE\xFF") ? QStringDecoder(QStringDecoder::Utf16BE)(*bytes)
                                                       : QString::fromUtf8(*bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        std::vector<QStringList> rows = Parse(text);
        if (rows.empty())
            return;
        for (int i = 0; i < rows.front().size(); ++i)
            columns_.insert(rows.front()[i], i);
        rows_.assign(rows.begin() + 1, rows.end());
    }

    const std::vector<QStringList>& Rows() const { return rows_; }
    QStringList Columns() const { return columns_.keys(); }
    QString Field(const QStringList& row, const QString& column) const {
        const int at = columns_.value(column, -1);
        return at >= 0 && at < row.size() ? row[at] : QString();
    }

private:
    static QString Trimmed(const QString& field) {
        qsizetype first = 0, last = field.size();
        while (first < last && (field[first] == u' ' || field[first] == u'\t'))
            ++first;
        while (last > first && (field[last - 1] == u' ' || field[last - 1] == u'\t'))
            --last;
        return field.mid(first, last - first);
    }

    static std::vector<QStringList> Parse(const QString& text) {
        std::vector<QStringList> rows;
        QStringList row;
        QString field;
        bool quoted = false, wasQuoted = false;
        const auto endField = [&] {
            row << (wasQuoted ? field : Trimmed(field));
            field.clear();
            wasQuoted = false;
        };
        const auto endRow = [&] {
            endField();
            if (row.size() > 1 || !row.front().isEmpty())
                rows.push_back(row);
            row.clear();
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (quoted) {
                if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                    field += text[++i];
                else if (c == u'"') {
                    quoted = false;
                    qsizetype next = i + 1;
                    while (next < text.size() && text[next] == u' ')
                        ++next;
                    if (next < text.size() && text[next] != u',' && text[next] != u'\n' && text[next] != u'\r') {
                        field = u'"' + field + u'"';
                        wasQuoted = false;
                    }
                } else
                    field += c;
            } else if (c == u'"' && Trimmed(field).isEmpty()) {
                quoted = wasQuoted = true;
                field.clear();
            } else if (c == u',') {
                endField();
            } else if (c == u'\n') {
                endRow();
            } else if (c != u'\r') {
                field += c;
            }
        }
        if (!field.isEmpty() || !row.isEmpty())
            endRow();
        return rows;
    }

    QHash<QString, int> columns_;
    std::vector<QStringList> rows_;
};

// "25:10:00" as seconds, and "25:10" as publishers also write it.
// A time whose minutes or seconds reach 60 is none, and its trip cannot run as the feed tells it.
constexpr int kNotATime = -2;

int SecondsOf(const QString& time) {
    if (time.isEmpty())
        return kNoTime;
    const QStringList parts = time.split(':');
    if (parts.size() != 2 && parts.size() != 3)
        throw TError("a time is not h:mm:ss: " + time);
    const int minutes = parts[1].toInt();
    const int seconds = parts.size() == 3 ? parts[2].toInt() : 0;
    if (minutes >= 60 || seconds >= 60)
        return kNotATime;
    return parts[0].toInt() * 3600 + minutes * 60 + seconds;
}

// Seconds are cut, as timetables show minutes.
int MinutesOf(int seconds) {
    return seconds == kNoTime ? kNoTime : seconds / 60;
}

QDate DateOf(const QString& text) {
    return QDate::fromString(text, text.size() == 10 ? "yyyy-MM-dd" : "yyyyMMdd");
}

// Stops without a time get one evenly between their timed neighbours.
void Interpolate(std::vector<TGtfsStopTime>& stops) {
    for (size_t i = 0, timed = 0; i < stops.size(); ++i) {
        if (stops[i].Arrival == kNoTime)
            continue;
        for (size_t between = timed + 1; between < i; ++between) {
            const int start = stops[timed].Departure;
            const int time = start + int((stops[i].Arrival - start) * (between - timed) / (i - timed));
            stops[between].Arrival = stops[between].Departure = time;
        }
        timed = i;
    }
}

} // namespace

TGtfsFeed::TGtfsFeed(const QString& folder) {
    const TTable stops(folder, "stops.txt", true);
    std::vector<QString> parents;
    for (const QStringList& row : stops.Rows()) {
        StopIndex.insert(stops.Field(row, "stop_id"), int(Stops.size()));
        Stops.push_back({stops.Field(row, "stop_id"), stops.Field(row, "stop_name"),
                         stops.Field(row, "stop_lat").toDouble(), stops.Field(row, "stop_lon").toDouble(),
                         stops.Field(row, "location_type").toInt(), -1, stops.Field(row, "zone_id")});
        parents.push_back(stops.Field(row, "parent_station"));
    }
    for (size_t i = 0; i < Stops.size(); ++i)
        Stops[i].Parent = parents[i].isEmpty() ? -1 : StopIndex.value(parents[i], -1);

    const TTable routes(folder, "routes.txt", true);
    for (const QStringList& row : routes.Rows())
        RouteAgency.insert(routes.Field(row, "route_id"), routes.Field(row, "agency_id"));

    const TTable trips(folder, "trips.txt", true);
    QHash<QString, int> tripIndex;
    for (const QStringList& row : trips.Rows()) {
        tripIndex.insert(trips.Field(row, "trip_id"), int(Trips.size()));
        Trips.push_back({trips.Field(row, "trip_id"),
                         trips.Field(row, "route_id"),
                         trips.Field(row, "service_id"),
                         trips.Field(row, "block_id"),
                         {}});
    }
    // Times in seconds until each run of a trip is known.
    std::vector<std::vector<std::pair<int, TGtfsStopTime>>> sequenced(Trips.size());
    const TTable stopTimes(folder, "stop_times.txt", true);
    std::set<int> unreadable;
    for (const QStringList& row : stopTimes.Rows()) {
        const int trip = tripIndex.value(stopTimes.Field(row, "trip_id"), -1);
        const int stop = StopIndex.value(stopTimes.Field(row, "stop_id"), -1);
        if (trip < 0 || stop < 0)
            continue;
        TGtfsStopTime time{
            stop, SecondsOf(stopTimes.Field(row, "arrival_time")), SecondsOf(stopTimes.Field(row, "departure_time")),
            stopTimes.Field(row, "pickup_type").toInt() != 1, stopTimes.Field(row, "drop_off_type").toInt() != 1};
        if (time.Arrival == kNoTime)
            time.Arrival = time.Departure;
        if (time.Departure == kNoTime)
            time.Departure = time.Arrival;
        if (time.Arrival == kNotATime || time.Departure == kNotATime)
            unreadable.insert(trip);
        sequenced[size_t(trip)].emplace_back(stopTimes.Field(row, "stop_sequence").toInt(), time);
    }
    for (const int trip : unreadable)
        sequenced[size_t(trip)].clear();
    for (size_t trip = 0; trip < Trips.size(); ++trip)
        std::ranges::stable_sort(sequenced[trip], {}, &std::pair<int, TGtfsStopTime>::first);

    // A trip of frequencies.txt starts at each headway from start_time to before end_time, and its times are those of
    // stop_times.txt moved by as many seconds as its start lies after the trip's first departure. A row that ends
    // "at 00:00:00" ends at the midnight after it starts, as its publisher plainly means.
    std::vector<std::vector<int>> starts(Trips.size());
    const TTable frequencies(folder, "frequencies.txt", false);
    for (const QStringList& row : frequencies.Rows()) {
        const int trip = tripIndex.value(frequencies.Field(row, "trip_id"), -1);
        const int headway = frequencies.Field(row, "headway_secs").toInt();
        if (trip < 0 || headway <= 0)
            continue;
        const int start = SecondsOf(frequencies.Field(row, "start_time"));
        int end = SecondsOf(frequencies.Field(row, "end_time"));
        if (end == 0 && start > 0)
            end = 24 * 3600;
        for (int each = start; each < end; each += headway)
            starts[size_t(trip)].push_back(each);
    }
    const size_t readTrips = Trips.size();
    for (size_t trip = 0; trip < readTrips; ++trip) {
        const auto runOf = [&](int shift) {
            std::vector<TGtfsStopTime> stops;
            for (TGtfsStopTime time : sequenced[trip] | std::views::values) {
                if (time.Arrival != kNoTime) {
                    time.Arrival = MinutesOf(time.Arrival + shift);
                    time.Departure = MinutesOf(time.Departure + shift);
                }
                stops.push_back(time);
            }
            Interpolate(stops);
            return stops;
        };
        if (starts[trip].empty() || sequenced[trip].empty()) {
            Trips[trip].Stops = runOf(0);
            continue;
        }
        const int first = sequenced[trip].front().second.Departure;
        for (size_t run = 0; run < starts[trip].size(); ++run) {
            if (run == 0) {
                Trips[trip].Stops = runOf(starts[trip][run] - first);
            } else {
                TGtfsTrip copy = Trips[trip];
                copy.Stops = runOf(starts[trip][run] - first);
                Trips.push_back(std::move(copy));
            }
        }
    }

    const TTable calendar(folder, "calendar.txt", false);
    static const char* const kDays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    for (const QStringList& row : calendar.Rows()) {
        TCalendar& each = calendars_[calendar.Field(row, "service_id")];
        for (int day = 0; day < 7; ++day)
            each.Days[day] = calendar.Field(row, kDays[day]) == "1";
        each.Start = DateOf(calendar.Field(row, "start_date"));
        each.End = DateOf(calendar.Field(row, "end_date"));
    }
    const TTable dates(folder, "calendar_dates.txt", false);
    for (const QStringList& row : dates.Rows())
        exceptions_[{dates.Field(row, "service_id"), DateOf(dates.Field(row, "date"))}] =
            dates.Field(row, "exception_type") == "1";

    const TTable transfers(folder, "transfers.txt", false);
    for (const QStringList& row : transfers.Rows()) {
        const int from = StopIndex.value(transfers.Field(row, "from_stop_id"), -1);
        const int to = StopIndex.value(transfers.Field(row, "to_stop_id"), -1);
        if (from < 0 || to < 0 || !transfers.Field(row, "from_trip_id").isEmpty())
            continue;
        const int type = transfers.Field(row, "transfer_type").toInt();
        const int seconds = transfers.Field(row, "min_transfer_time").toInt();
        if (type == 3)
            Transfers[{from, to}] = std::nullopt;
        else if (type == 2)
            Transfers[{from, to}] = (seconds + 59) / 60;
    }

    const TTable attributes(folder, "fare_attributes.txt", false);
    QHash<QString, int> fareIndex;
    for (const QStringList& row : attributes.Rows()) {
        fareIndex.insert(attributes.Field(row, "fare_id"), int(Fares.size()));
        const QString transfersAllowed = attributes.Field(row, "transfers");
        Fares.push_back({int(std::lround(attributes.Field(row, "price").toDouble())),
                         attributes.Field(row, "agency_id"),
                         transfersAllowed.isEmpty() ? std::nullopt : std::optional(transfersAllowed.toInt()),
                         {}});
    }
    const TTable rules(folder, "fare_rules.txt", false);
    for (const QStringList& row : rules.Rows()) {
        const int fare = fareIndex.value(rules.Field(row, "fare_id"), -1);
        if (fare < 0)
            continue;
        TGtfsFare::TRule rule{
            rules.Field(row, "route_id"), rules.Field(row, "origin_id"), rules.Field(row, "destination_id"), {}};
        // Rows that differ only in contains_id list the zones of one rule together.
        std::vector<TGtfsFare::TRule>& all = Fares[size_t(fare)].Rules;
        const QString contains = rules.Field(row, "contains_id");
        if (!contains.isEmpty()) {
            const auto same = std::ranges::find_if(all, [&](const TGtfsFare::TRule& other) {
                return !other.Contains.empty() && other.Route == rule.Route && other.Origin == rule.Origin &&
                       other.Destination == rule.Destination;
            });
            if (same != all.end()) {
                same->Contains.insert(contains);
                continue;
            }
            rule.Contains.insert(contains);
        }
        all.push_back(rule);
    }
}

bool TGtfsFeed::Runs(const QString& service, QDate date) const {
    if (const auto exception = exceptions_.find({service, date}); exception != exceptions_.end())
        return exception->second;
    const auto calendar = calendars_.find(service);
    return calendar != calendars_.end() && date >= calendar->second.Start && date <= calendar->second.End &&
           calendar->second.Days[date.dayOfWeek() - 1];
}

std::vector<QDate> TGtfsFeed::ServiceDays() const {
    std::set<QDate> days;
    for (const auto& [service, calendar] : calendars_)
        for (QDate date = calendar.Start; date.isValid() && date <= calendar.End; date = date.addDays(1))
            if (Runs(service, date))
                days.insert(date);
    for (const auto& [key, added] : exceptions_)
        if (added)
            days.insert(key.second);
    return {days.begin(), days.end()};
}

double TGtfsFeed::MetresBetween(int from, int to) const {
    constexpr double kEarthMetres = 6371000;
    const double toRadians = std::numbers::pi / 180;
    const TGtfsStop& a = Stops[from];
    const TGtfsStop& b = Stops[to];
    const double x = (b.Longitude - a.Longitude) * toRadians * std::cos((a.Latitude + b.Latitude) / 2 * toRadians);
    const double y = (b.Latitude - a.Latitude) * toRadians;
    return std::sqrt(x * x + y * y) * kEarthMetres;
}

std::vector<QHash<QString, QString>> ReadRows(const QString& folder, const QString& name) {
    const TTable table(folder, name, false);
    std::vector<QHash<QString, QString>> rows;
    for (const QStringList& row : table.Rows()) {
        QHash<QString, QString>& fields = rows.emplace_back();
        for (const QString& column : table.Columns())
            fields.insert(column, table.Field(row, column));
    }
    return rows;
}

} // namespace norvel::feeds
