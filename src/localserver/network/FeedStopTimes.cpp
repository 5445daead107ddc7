#include <algorithm>
#include <cstring>
#include <numeric>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "localserver/network/Parallel.h"
#include "localserver/network/TripTable.h"
#include "platform/Error.h"

namespace norvel::localserver::trips {
namespace {

constexpr int kNoPassengers = 1;
// stop_times.txt is read in pieces of this size side by side, each given back to the system once it is read.
constexpr size_t kPieceBytes = size_t(4) << 20;

// Looks a string_view up without making a string of it.
struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
template <typename TValue>
using TByText = std::unordered_map<std::string, TValue, TTextHash, std::equal_to<>>;

// A short name of Latin letters and digits with at least one digit ("1456M", "B1456", "502") is the train's
// number; any other is the kind of train ("快速").
bool IsTrainNumber(const QString& shortName) {
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto latin = [&](QChar c) { return digit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    return std::ranges::any_of(shortName, digit) && std::ranges::all_of(shortName, latin);
}

// Headsigns and short names repeat from trip to trip: each is cleaned once, and trips of one text share it.
class TTripTexts {
public:
    explicit TTripTexts(std::vector<QString>& texts) : texts_(texts) {
        texts_.assign(1, QString());
        numbers_.insert(QString(), 0);
    }

    int Headsign(const TCsvFile& file) {
        const std::string_view raw = file.Field("trip_headsign");
        if (const auto known = headsigns_.find(raw); known != headsigns_.end())
            return known->second;
        const int number = NumberOf(CleanName(file.Text("trip_headsign")));
        headsigns_.emplace(raw, number);
        return number;
    }

    // The kind of train and the number that a short name gives.
    std::pair<int, int> ShortName(const TCsvFile& file) {
        const std::string_view raw = file.Field("trip_short_name");
        if (const auto known = shortNames_.find(raw); known != shortNames_.end())
            return known->second;
        const QString shortName = CleanName(file.Text("trip_short_name"));
        const std::pair<int, int> meaning{IsTrainNumber(shortName) ? 0 : NumberOf(shortName), shortName.toUShort()};
        shortNames_.emplace(raw, meaning);
        return meaning;
    }

private:
    int NumberOf(const QString& text) {
        const auto known = numbers_.constFind(text);
        if (known != numbers_.cend())
            return *known;
        numbers_.insert(text, int(texts_.size()));
        texts_.push_back(text);
        return int(texts_.size()) - 1;
    }

    std::vector<QString>& texts_;
    QHash<QString, int> numbers_;
    TByText<int> headsigns_;
    TByText<std::pair<int, int>> shortNames_;
};

} // namespace

// A trip that names what the feed lacks is left out; its stop times and frequencies are then passed over.
// The offices of office_jp.txt, by their office_id.
TByText<int> ReadOffices(TFeed& feed) {
    TByText<int> offices;
    TCsvFile file = feed.OpenOptional("office_jp.txt");
    feed.ForEachRow(file, "the row is left out", [&] {
        if (!offices.emplace(file.Required("office_id"), int(feed.Network.Offices.size())).second)
            file.FailField("office_id", "is used twice");
        feed.Network.Offices.push_back({feed.Name(file, "office_name"), CleanName(file.Text("office_phone"))});
    });
    return offices;
}

void ReadTripRows(TFeed& feed, TTripTable& table) {
    std::vector<TFeedTrip>& trips = table.Trips;
    TTripTexts texts(table.Texts);
    TByText<int> blocks;
    const TByText<int> offices = ReadOffices(feed);
    TCsvFile file = feed.Open("trips.txt");
    trips.reserve(size_t(file.LinesLeft()) + 1);
    table.Ids.Reserve(trips.capacity());
    // A row that cannot be read, such as a second of one trip_id, is left out; one that names what the feed lacks
    // leaves its trip out.
    feed.ForEachRow(file, "the row is left out", [&] {
        table.Ids.Add(file, "trip_id", int(trips.size()));
        TFeedTrip& trip = trips.emplace_back();
        trip.Row = file.Line();
        const std::optional<int> line = feed.LineIds.Find(file.Field("route_id"));
        const std::optional<int> service = feed.ServiceIds.Find(file.Field("service_id"));
        if (!line || !service) {
            const char* column = line ? "service_id" : "route_id";
            feed.LeaveOutTrip(file, file.Line(), file.DescribeField(column, "is unknown"), table.IdOf(trip));
            trip.LeftOut = true;
            return;
        }
        trip.Line = *line;
        trip.FareRoute = feed.FareRoutes[*feed.LineIds.FindEntry(file.Field("route_id"))];
        trip.Service = *service;
        try {
            trip.Direction = file.OptionalInteger("direction_id", 0, 1);
        } catch (const TError& error) {
            // A direction that cannot be read is guessed, as where the feed gives none.
            feed.Warn(file, file.Line(), file.DescribeField("direction_id", "is neither 0 nor 1"),
                      "the trip's direction is guessed");
        }
        trip.Headsign = texts.Headsign(file);
        if (const std::string_view block = file.Field("block_id"); !block.empty()) {
            const auto known = blocks.find(block);
            trip.Block =
                known != blocks.end() ? known->second : blocks.emplace(block, int(blocks.size())).first->second;
        }
        std::tie(trip.Kind, trip.Number) = texts.ShortName(file);
        if (const std::string_view office = file.Field("jp_office_id"); !office.empty()) {
            const auto known = offices.find(office);
            if (known == offices.end())
                feed.Warn(file, file.Line(), file.DescribeField("jp_office_id", "is unknown"),
                          "the trip's office is its operator");
            else
                trip.Office = known->second;
        }
    });
}

namespace {

std::pair<TStopTime, TRowOrder> ReadStopTime(const TCsvFile& file, size_t place) {
    const std::optional<int> arrival = file.OptionalSeconds("arrival_time");
    const std::optional<int> departure = file.OptionalSeconds("departure_time");
    TCallTime time{kNoTime, kNoTime};
    if (arrival || departure)
        time = {arrival ? *arrival : *departure, departure ? *departure : *arrival};
    const int sequence = file.Integer("stop_sequence", 0, INT_MAX);
    const bool canBoard = file.OptionalInteger("pickup_type", 0, 3) != kNoPassengers;
    const bool canAlight = file.OptionalInteger("drop_off_type", 0, 3) != kNoPassengers;
    return {{time, unsigned(place), canBoard, canAlight}, {sequence, file.Line()}};
}

// What is wrong with a trip's times: the line of the stop where it shows, and why.
struct TTimingFault {
    int Line = 0;
    const char* Reason = nullptr;
};

// The first stop at which a trip cannot run as the feed tells it, and why. Timetables show minutes, so a trip whose
// seconds run backwards within a minute still runs.
std::optional<TTimingFault> FindTimingFault(std::span<const TStopTime> stops, std::span<const TRowOrder> orders) {
    int latest = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        const TStopTime& stop = stops[i];
        const int line = orders[i].FileLine;
        if (i > 0 && orders[i].Sequence == orders[i - 1].Sequence)
            return TTimingFault{line, "stop_sequence is used twice"};
        if (stop.Time.Arrival == kNoTime) {
            if (i == 0 || i + 1 == stops.size())
                return TTimingFault{line, "the first and the last stop need a time"};
            continue;
        }
        const int arrival = stop.Time.Arrival / 60;
        const int departure = stop.Time.Departure / 60;
        if (arrival < latest || departure < arrival)
            return TTimingFault{line, "the time runs backwards"};
        if (departure >= kLatestMinute)
            return TTimingFault{line, "the time is 48 hours or more after the service day begins"};
        latest = departure;
    }
    return std::nullopt;
}

// Puts the stops of a trip in the order of their stop_sequence, those of one sequence as the file has them.
void SortBySequence(std::span<TStopTime> stops, std::span<TRowOrder> orders) {
    std::vector<size_t> order(stops.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, {}, [&](size_t row) { return orders[row].Sequence; });
    const std::vector<TStopTime> oldStops(stops.begin(), stops.end());
    const std::vector<TRowOrder> oldOrders(orders.begin(), orders.end());
    for (size_t i = 0; i < order.size(); ++i) {
        stops[i] = oldStops[order[i]];
        orders[i] = oldOrders[order[i]];
    }
}

// The places of all stops that stop_times.txt can name, by the number of their stop_id.
std::vector<TStopPlace> StopPlaces(const TFeed& feed) {
    std::vector<TStopPlace> places(feed.StopIds.Size());
    for (size_t entry = 0; entry < places.size(); ++entry) {
        const std::string_view id = feed.StopIds.IdAt(entry);
        const auto ruled = feed.RuleStops.find(id);
        const auto parent = feed.RuleParents.find(id);
        const auto pole = feed.StopPoles.find(id);
        places[entry] = {feed.StopIds.IndexAt(entry),
                         feed.ZoneOfStop(id),
                         ruled == feed.RuleStops.end() ? -1 : ruled->second,
                         parent == feed.RuleParents.end() ? -1 : parent->second,
                         pole == feed.StopPoles.end() ? 0 : pole->second,
                         feed.StopPlaces[entry]};
    }
    return places;
}

// What a row of one piece of stop_times.txt told beside its stop time, so that warnings and errors can be told in the
// order of the file once all pieces have been read.
struct TPieceEvent {
    enum class TKind { UnknownTrip, UnknownStop, Fault, Refusal };
    TKind Kind = TKind::Fault;
    int Trip = -1;  ///< whose unknown stop or faulty row it is; -1 for a row of no trip
    std::string Id; ///< of an unknown trip
    QString Text;   ///< the warning or the error
};

// Rows of one trip, one after another in a piece.
struct TSegment {
    int Trip = 0;
    uint32_t First = 0;
    uint32_t End = 0;
};

struct TPieceRows {
    std::vector<TSegment> Segments;
    std::vector<TPieceEvent> Events;
    std::vector<std::pair<int, QString>> Headsigns; ///< the line and the stop_headsign of each row that has one
    size_t Count = 0;
};

// Reads the rows of a piece into `rows`. A row of a trip that an earlier piece leaves out is read too, and what is
// wrong with it is told as a fault of that trip, which counts only if the trip is still served.
TPieceRows ReadPiece(const TCsvFile& whole, const TCsvFile::TPiece& piece, const TTripTable& table,
                     const TIdTable& stops, TStopTime* rows, TRowOrder* orders) {
    using TKind = TPieceEvent::TKind;
    TPieceRows read;
    std::vector<TPieceEvent>& events = read.Events;
    std::vector<TSegment>& segments = read.Segments;
    TCsvFile file(whole, piece);
    std::set<int> leftOut; // by an unknown stop of this piece
    std::string_view lastId;
    int trip = -1;
    uint32_t count = 0;
    try {
        for (;;) {
            // A row that is not UTF-8, or has more fields than columns, costs its trip as any other that cannot be
            // read, or itself where its trip is not known.
            QString spoilt;
            try {
                if (!file.Next())
                    break;
            } catch (const TError& error) {
                if (!file.SpoiltRow())
                    throw;
                spoilt = error.Message();
            }
            const std::string_view id = file.Field("trip_id");
            if (!spoilt.isEmpty() && (id.empty() || !table.Ids.Find(id))) {
                events.push_back({TKind::Fault, -1, {}, spoilt});
                continue;
            }
            if (id.empty()) {
                events.push_back({TKind::Fault, -1, {}, file.Describe(file.Line(), "trip_id is empty")});
                continue;
            }
            if (id != lastId) {
                lastId = id;
                const std::optional<int> index = table.Ids.Find(id);
                trip = index.value_or(-1);
                if (!index) {
                    events.push_back({TKind::UnknownTrip, -1, std::string(id),
                                      file.Describe(file.Line(), file.DescribeField("trip_id", "is unknown") +
                                                                     "; its stop times are left out")});
                }
            }
            if (trip < 0 || table.Trips[trip].LeftOut || leftOut.contains(trip))
                continue;
            try {
                if (!spoilt.isEmpty())
                    throw TError(spoilt);
                if (const std::optional<size_t> place = stops.FindEntry(file.Required("stop_id"))) {
                    std::tie(rows[count], orders[count]) = ReadStopTime(file, *place);
                    if (!file.Field("stop_headsign").empty())
                        read.Headsigns.emplace_back(file.Line(), CleanName(file.Text("stop_headsign")));
                    if (segments.empty() || segments.back().Trip != trip)
                        segments.push_back({trip, count, count});
                    segments.back().End = ++count;
                } else {
                    leftOut.insert(trip);
                    const QString reason = file.DescribeField("stop_id", "is unknown");
                    events.push_back({TKind::UnknownStop,
                                      trip,
                                      {},
                                      file.Describe(file.Line(), QString("%1; trip \"%2\" is left out")
                                                                     .arg(reason, table.IdText(table.Trips[trip])))});
                }
            } catch (const TError& error) {
                leftOut.insert(trip);
                events.push_back({TKind::Fault, trip, {}, error.Message()});
            }
        }
    } catch (const TError& error) {
        events.push_back({TKind::Refusal, -1, {}, error.Message()});
    }
    read.Count = count;
    return read;
}

// Gives each trip its rows, in the order of the file: where a trip's rows lie apart, the rows are put in the order
// of the trips.
class TTripRows {
public:
    explicit TTripRows(TTripTable& table) : table_(table) {}

    void Add(int trip, size_t first, size_t count) {
        TFeedTrip& each = table_.Trips[trip];
        if (each.Stops == 0 && !apart_.contains(trip)) {
            each.First = first;
            each.Stops = int(count);
        } else if (each.First + size_t(each.Stops) == first && !apart_.contains(trip)) {
            each.Stops += int(count);
        } else {
            std::vector<std::pair<size_t, size_t>>& stretches = apart_[trip];
            if (stretches.empty())
                stretches.emplace_back(each.First, size_t(each.Stops));
            stretches.emplace_back(first, count);
        }
    }

    void Close() {
        if (apart_.empty())
            return;
        size_t total = 0;
        for (TFeedTrip& trip : table_.Trips) {
            const auto stretches = apart_.find(int(&trip - table_.Trips.data()));
            if (stretches == apart_.end()) {
                total += size_t(trip.Stops);
                continue;
            }
            trip.Stops = 0;
            for (const auto& [first, count] : stretches->second)
                trip.Stops += int(count);
            total += size_t(trip.Stops);
        }
        std::unique_ptr<TStopTime[]> rows(new TStopTime[total]);
        std::unique_ptr<TRowOrder[]> orders(new TRowOrder[total]);
        size_t at = 0;
        const auto take = [&](size_t from, size_t count) {
            std::copy_n(table_.Rows.get() + from, count, rows.get() + at);
            std::copy_n(table_.Orders.get() + from, count, orders.get() + at);
            at += count;
        };
        for (TFeedTrip& trip : table_.Trips) {
            const auto stretches = apart_.find(int(&trip - table_.Trips.data()));
            const size_t first = at;
            if (stretches == apart_.end()) {
                take(trip.First, size_t(trip.Stops));
            } else {
                for (const auto& [from, count] : stretches->second)
                    take(from, count);
            }
            trip.First = first;
        }
        table_.Rows = std::move(rows);
        table_.Orders = std::move(orders);
        table_.RowCount = total;
    }

private:
    TTripTable& table_;
    std::map<int, std::vector<std::pair<size_t, size_t>>> apart_;
};

} // namespace

// The pieces of the file are read side by side; then what they told is told in the order of the file, and their rows
// are closed up.
void ReadStopTimes(TFeed& feed, TTripTable& table) {
    using TKind = TPieceEvent::TKind;
    TCsvFile file = feed.Open("stop_times.txt");
    table.Places = StopPlaces(feed);
    const std::vector<TCsvFile::TPiece> pieces = file.Pieces(kPieceBytes);
    std::vector<size_t> stretches(pieces.size() + 1);
    for (size_t piece = 0; piece < pieces.size(); ++piece)
        stretches[piece + 1] = stretches[piece] + size_t(pieces[piece].Lines) + 1;
    table.Rows.reset(new TStopTime[stretches.back()]);
    table.Orders.reset(new TRowOrder[stretches.back()]);
    std::vector<TPieceRows> read(pieces.size());
    ForEachInParallel(pieces.size(), [&](size_t piece) {
        read[piece] = ReadPiece(file, pieces[piece], table, feed.StopIds, table.Rows.get() + stretches[piece],
                                table.Orders.get() + stretches[piece]);
    });

    std::set<std::string, std::less<>> unknownTrips;
    std::unordered_map<int, int> headsignAt; // by the line of the row: the number of its stop_headsign
    QHash<QString, int> textNumbers;
    const auto numberOf = [&](const QString& text) {
        if (textNumbers.isEmpty()) {
            for (int number = 0; number < int(table.Texts.size()); ++number)
                textNumbers.insert(table.Texts[size_t(number)], number);
        }
        if (const auto known = textNumbers.constFind(text); known != textNumbers.cend())
            return *known;
        textNumbers.insert(text, int(table.Texts.size()));
        table.Texts.push_back(text);
        return int(table.Texts.size()) - 1;
    };
    TTripRows rows(table);
    size_t kept = 0;
    // The rows of a trip that is left out matter no more, so the rows of a piece can be taken after what it told.
    for (size_t piece = 0; piece < pieces.size(); ++piece) {
        for (const TPieceEvent& event : read[piece].Events) {
            TFeedTrip* trip = event.Trip < 0 ? nullptr : &table.Trips[event.Trip];
            switch (event.Kind) {
            case TKind::UnknownTrip:
                if (unknownTrips.emplace(event.Id).second) {
                    if (feed.Warnings)
                        feed.Warnings(event.Text);
                    ++feed.LeftOutTrips;
                }
                break;
            case TKind::UnknownStop:
                if (!trip->LeftOut) {
                    ++feed.LeftOutTrips;
                    if (feed.Warnings)
                        feed.Warnings(event.Text);
                    trip->LeftOut = true;
                }
                break;
            case TKind::Fault:
                // A row that cannot be read costs its trip, or itself where it names none.
                if (trip == nullptr) {
                    if (feed.Warnings)
                        feed.Warnings(event.Text + "; the row is left out");
                } else if (!trip->LeftOut) {
                    ++feed.LeftOutTrips;
                    if (feed.Warnings)
                        feed.Warnings(QString("%1; trip \"%2\" is left out").arg(event.Text, table.IdText(*trip)));
                    trip->LeftOut = true;
                }
                break;
            case TKind::Refusal:
                throw TError(event.Text);
            }
        }
        for (const auto& [line, headsign] : read[piece].Headsigns)
            headsignAt.emplace(line, numberOf(headsign));
        for (const TSegment& segment : read[piece].Segments) {
            if (!table.Trips[segment.Trip].LeftOut)
                rows.Add(segment.Trip, kept + segment.First, segment.End - segment.First);
        }
        const size_t count = read[piece].Count;
        std::memmove(static_cast<void*>(table.Rows.get() + kept), table.Rows.get() + stretches[piece],
                     count * sizeof(TStopTime));
        std::memmove(table.Orders.get() + kept, table.Orders.get() + stretches[piece], count * sizeof(TRowOrder));
        kept += count;
        read[piece] = {};
    }
    table.RowCount = kept;
    rows.Close();

    std::vector<std::vector<std::pair<int, TTimingFault>>> faults((table.Trips.size() + kTripsAtOnce - 1) /
                                                                  kTripsAtOnce);
    ForEachInParallel(faults.size(), [&](size_t group) {
        const size_t end = std::min(table.Trips.size(), (group + 1) * kTripsAtOnce);
        for (size_t index = group * kTripsAtOnce; index < end; ++index) {
            if (table.Trips[index].LeftOut)
                continue;
            const std::span<TStopTime> stops = table.StopsOf(table.Trips[index]);
            const std::span<TRowOrder> orders = table.OrdersOf(table.Trips[index]);
            if (!std::ranges::is_sorted(orders, {}, &TRowOrder::Sequence))
                SortBySequence(stops, orders);
            if (const std::optional<TTimingFault> fault = FindTimingFault(stops, orders))
                faults[group].emplace_back(int(index), *fault);
        }
    });
    for (const auto& group : faults) {
        for (const auto& [index, fault] : group) {
            feed.LeaveOutTrip(file, fault.Line, fault.Reason, table.IdOf(table.Trips[index]));
            table.Trips[index].LeftOut = true;
        }
    }
    // A stop's own headsign holds over its trip's at that stop alone; most feeds give none.
    if (!headsignAt.empty()) {
        table.StopHeadsigns.assign(table.RowCount, 0);
        for (size_t row = 0; row < table.RowCount; ++row) {
            if (const auto found = headsignAt.find(table.Orders[row].FileLine); found != headsignAt.end())
                table.StopHeadsigns[row] = found->second;
        }
    }
    table.Orders.reset();
}

// A row that cannot be used is left out, told; the runs of a trip that start within a minute of the one before are one
// run, as timetables show minutes, so that no row makes more than a run a minute.
void ReadFrequencies(const TFeed& feed, TTripTable& table) {
    constexpr int kMidnight = 24 * 3600;
    std::set<int> repeated;
    TCsvFile file = feed.OpenOptional("frequencies.txt");
    feed.ForEachRow(file, "the row is left out", [&] {
        const std::optional<int> index = table.Ids.Find(file.Required("trip_id"));
        if (!index) {
            feed.Warn(file, file.Line(), file.DescribeField("trip_id", "is unknown"), "the row is left out");
            return;
        }
        TFeedTrip& trip = table.Trips[*index];
        if (trip.LeftOut)
            return;
        const int start = file.Seconds("start_time");
        int end = file.Seconds("end_time");
        const int headway = file.Integer("headway_secs", 1, 86400);
        // A day's last runs that end "at 00:00:00" end at the midnight after their start.
        if (end == 0 && start > 0 && start < kMidnight)
            end = kMidnight;
        if (end <= start)
            file.FailField("end_time", "is not after start_time");
        if (trip.Starts < 0) {
            trip.Starts = int(table.Starts.size());
            table.Starts.emplace_back();
        }
        std::vector<int>& starts = table.Starts[size_t(trip.Starts)];
        if (!starts.empty() && start < starts.back())
            repeated.insert(trip.Starts);
        for (int each = start; each < end; each += headway)
            starts.push_back(each);
    });
    for (std::vector<int>& starts : table.Starts) {
        if (repeated.contains(int(&starts - table.Starts.data())))
            std::ranges::sort(starts);
        int last = -60;
        std::erase_if(starts, [&](int start) {
            if (start - last < 60)
                return true;
            last = start;
            return false;
        });
    }
}

} // namespace norvel::localserver::trips
