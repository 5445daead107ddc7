#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>
#include <set>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "localserver/network/Feed.h"
#include "localserver/network/Parallel.h"
#include "platform/Error.h"

namespace norvel::localserver {
namespace {

constexpr int kNoTime = -1;
constexpr int kNoPassengers = 1;
constexpr int kLongestThroughStop = 5; // minutes
// The searches look at the trips of the day before and the day after: a trip that runs on two days after its
// service day begins is beyond them.
constexpr int kLatestTime = 2 * kMinutesPerDay;
// stop_times.txt is read in pieces of this size side by side, each given back to the system once it is read.
constexpr size_t kPieceBytes = size_t(4) << 20;
// Trips are sorted and checked side by side in groups of this many.
constexpr size_t kTripsAtOnce = 4096;

// A stop that stop_times.txt can name: its station, its fare zone, its number among the stops that rows of
// transfers.txt name and that of its station, where a row names that (-1 for none).
struct TStopPlace {
    int Station = 0;
    int Zone = kNoZone;
    int Stop = -1;
    int Parent = -1;
};

// A row of stop_times.txt; times in minutes. Its stop is one of the trip table's places.
struct TStopTime {
    TCallTime Time;
    unsigned Place : 30;
    unsigned CanBoard : 1;
    unsigned CanAlight : 1;
};

// Where a row of stop_times.txt stands, which matters only until the stops of its trip are in order and checked.
struct TRowOrder {
    int Sequence;
    int FileLine;
};

// A trip as the feed tells it. Its stop times lie side by side in the trip table's rows.
struct TFeedTrip {
    bool LeftOut = false;
    int Line = 0;
    int Service = 0;
    std::optional<int> Direction;
    int Headsign = 0; // among the trip table's texts
    int Kind = 0;     // likewise
    int Number = 0;
    int Block = -1; // the number of its block_id, or -1 for none
    size_t First = 0;
    int Stops = 0;
    int Starts = -1; // its departures from frequencies.txt, among the trip table's
    int Shape = 0;
};

// The trips of a feed and all that they refer to.
struct TTripTable {
    TIdTable Ids; ///< a trip's index is the number of its trip_id
    std::vector<TFeedTrip> Trips;
    std::unique_ptr<TStopTime[]> Rows;
    std::unique_ptr<TRowOrder[]> Orders; ///< of the rows, until they are checked
    size_t RowCount = 0;
    std::vector<TStopPlace> Places; ///< by the number of the stop_id among the feed's
    std::vector<QString> Texts;     ///< headsigns and kinds, each once; the first is empty
    std::vector<std::vector<int>> Starts;

    std::span<TStopTime> StopsOf(const TFeedTrip& trip) const { return {Rows.get() + trip.First, size_t(trip.Stops)}; }
    std::span<TRowOrder> OrdersOf(const TFeedTrip& trip) const {
        return {Orders.get() + trip.First, size_t(trip.Stops)};
    }
    int StationOf(const TStopTime& stop) const { return Places[stop.Place].Station; }
    std::string_view IdOf(const TFeedTrip& trip) const { return Ids.IdAt(size_t(&trip - Trips.data())); }
    QString IdText(const TFeedTrip& trip) const {
        const std::string_view id = IdOf(trip);
        return QString::fromUtf8(id.data(), qsizetype(id.size()));
    }
};

// The kind and the calls that trips can have in common.
struct TShape {
    QString Kind;
    std::vector<TCall> Calls;
};

// One departure of a trip, and the run that the vehicle goes on as. Its times are those of the trip, shifted.
struct TRun {
    int Trip = 0;
    int Shift = 0;
    int Number = 0;
    int Start = 0; // its first departure
    int End = 0;   // its last arrival
    int Next = -1;
    bool Continues = false;
};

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

// A trip that names what the feed lacks is left out; its stop times and frequencies are then passed over.
void ReadTripRows(TFeed& feed, TTripTable& table) {
    std::vector<TFeedTrip>& trips = table.Trips;
    TTripTexts texts(table.Texts);
    TByText<int> blocks;
    TCsvFile file = feed.Open("trips.txt");
    trips.reserve(size_t(file.LinesLeft()) + 1);
    table.Ids.Reserve(trips.capacity());
    while (file.Next()) {
        table.Ids.Add(file, "trip_id", int(trips.size()));
        TFeedTrip& trip = trips.emplace_back();
        const std::optional<int> line = feed.LineIds.Find(file.Required("route_id"));
        const std::optional<int> service = feed.ServiceIds.Find(file.Required("service_id"));
        if (!line || !service) {
            const char* column = line ? "service_id" : "route_id";
            feed.LeaveOutTrip(file, file.Line(), file.DescribeField(column, "is unknown"), table.IdOf(trip));
            trip.LeftOut = true;
            continue;
        }
        trip.Line = *line;
        trip.Service = *service;
        trip.Direction = file.OptionalInteger("direction_id", 0, 1);
        trip.Headsign = texts.Headsign(file);
        if (const std::string_view block = file.Field("block_id"); !block.empty()) {
            const auto known = blocks.find(block);
            trip.Block =
                known != blocks.end() ? known->second : blocks.emplace(block, int(blocks.size())).first->second;
        }
        std::tie(trip.Kind, trip.Number) = texts.ShortName(file);
    }
}

std::pair<TStopTime, TRowOrder> ReadStopTime(const TCsvFile& file, size_t place) {
    const std::optional<int> arrival = file.OptionalSeconds("arrival_time");
    const std::optional<int> departure = file.OptionalSeconds("departure_time");
    TCallTime time{kNoTime, kNoTime};
    if (arrival || departure)
        time = {(arrival ? *arrival : *departure) / 60, (departure ? *departure : *arrival) / 60};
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

// The first stop at which a trip cannot run as the feed tells it, and why.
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
        if (stop.Time.Arrival < latest || stop.Time.Departure < stop.Time.Arrival)
            return TTimingFault{line, "the time runs backwards"};
        if (stop.Time.Departure >= kLatestTime)
            return TTimingFault{line, "the time is 48 hours or more after the service day begins"};
        latest = stop.Time.Departure;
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
        places[entry] = {feed.StopIds.IndexAt(entry), feed.ZoneOfStop(id),
                         ruled == feed.RuleStops.end() ? -1 : ruled->second,
                         parent == feed.RuleParents.end() ? -1 : parent->second};
    }
    return places;
}

// What a row of one piece of stop_times.txt told beside its stop time, so that warnings and errors can be told in the
// order of the file once all pieces have been read.
struct TPieceEvent {
    enum class TKind { UnknownTrip, UnknownStop, Fault };
    TKind Kind = TKind::Fault;
    int Trip = -1;  ///< whose unknown stop or faulty row it is; -1 for a fault that refuses the file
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
        while (file.Next()) {
            if (const std::string_view id = file.Required("trip_id"); id != lastId) {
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
                if (const std::optional<size_t> place = stops.FindEntry(file.Required("stop_id"))) {
                    std::tie(rows[count], orders[count]) = ReadStopTime(file, *place);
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
                events.push_back({TKind::Fault, trip, {}, error.Message()});
            }
        }
    } catch (const TError& error) {
        events.push_back({TKind::Fault, -1, {}, error.Message()});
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
                if (trip == nullptr || !trip->LeftOut)
                    throw TError(event.Text);
                break;
            }
        }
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
    table.Orders.reset();
}

void ReadFrequencies(const TFeed& feed, TTripTable& table) {
    for (TCsvFile file = feed.OpenOptional("frequencies.txt"); file.Next();) {
        const std::optional<int> index = table.Ids.Find(file.Required("trip_id"));
        if (!index) {
            feed.Warn(file, file.Line(), file.DescribeField("trip_id", "is unknown"), "the row is left out");
            continue;
        }
        TFeedTrip& trip = table.Trips[*index];
        if (trip.LeftOut)
            continue;
        const int end = file.Seconds("end_time");
        const int headway = file.Integer("headway_secs", 30, 86400);
        if (end <= file.Seconds("start_time"))
            file.Fail("end_time is not after start_time");
        if (trip.Starts < 0) {
            trip.Starts = int(table.Starts.size());
            table.Starts.emplace_back();
        }
        for (int start = file.Seconds("start_time"); start < end; start += headway)
            table.Starts[trip.Starts].push_back(start / 60);
    }
}

// How far a trip meets the stations in the order of another: positive when in the same order, negative when in
// the reverse one, and 0 when they have fewer than two stations in common.
int Agreement(const TTripTable& table, const TFeedTrip& trip, const TFeedTrip& reference) {
    const std::span<const TStopTime> stops = table.StopsOf(reference);
    int agreement = 0;
    auto previous = stops.end();
    for (const TStopTime& stop : table.StopsOf(trip)) {
        const int station = table.StationOf(stop);
        const auto found =
            std::ranges::find_if(stops, [&](const TStopTime& other) { return table.StationOf(other) == station; });
        if (found == stops.end())
            continue;
        if (previous != stops.end() && found != previous)
            agreement += found > previous ? 1 : -1;
        previous = found;
    }
    return agreement;
}

// A trip without direction_id runs in direction 0 when it meets its stations in the order of the line's first trip.
// One that has no stretch in common with that trip follows the longest trip of its line that it shares one with, and
// one that shares none with any starts a direction 0 of its own. Directions only sort trips into timetables and maps:
// whether a train runs on as the next trip of its block is told by the stops of the two trips.
void GuessDirections(TTripTable& table) {
    std::map<int, const TFeedTrip*> firstOfLine;
    std::vector<TFeedTrip*> undecided;
    for (TFeedTrip& trip : table.Trips) {
        if (trip.LeftOut)
            continue;
        const TFeedTrip& first = *firstOfLine.emplace(trip.Line, &trip).first->second;
        if (trip.Direction)
            continue;
        const int reference = first.Direction.value_or(0);
        const int agreement = &first == &trip ? 1 : Agreement(table, trip, first);
        if (agreement != 0)
            trip.Direction = agreement > 0 ? reference : 1 - reference;
        else
            undecided.push_back(&trip);
    }
    std::map<int, std::vector<const TFeedTrip*>> decided; // by line
    for (const TFeedTrip& trip : table.Trips) {
        if (!trip.LeftOut && trip.Direction)
            decided[trip.Line].push_back(&trip);
    }
    for (auto& [line, references] : decided)
        std::ranges::stable_sort(references, std::greater(), [](const TFeedTrip* trip) { return trip->Stops; });
    std::ranges::stable_sort(undecided, std::greater(), [](const TFeedTrip* trip) { return trip->Stops; });
    for (TFeedTrip* trip : undecided) {
        std::vector<const TFeedTrip*>& references = decided[trip->Line];
        for (const TFeedTrip* reference : references) {
            if (const int agreement = Agreement(table, *trip, *reference); agreement != 0) {
                trip->Direction = agreement > 0 ? *reference->Direction : 1 - *reference->Direction;
                break;
            }
        }
        trip->Direction = trip->Direction.value_or(0);
        references.push_back(trip);
    }
}

// What makes the calls of two trips one shape: kind, headsign, line, direction and each stop's station, zone, rules
// and whether it can be boarded, left and has a time.
struct TShapeKey {
    int Kind = 0;
    int Headsign = 0;
    std::vector<int> Calls;

    bool operator==(const TShapeKey&) const = default;
};

struct TShapeKeyHash {
    size_t operator()(const TShapeKey& key) const {
        size_t hash = std::hash<int>()(key.Kind) * 31 + std::hash<int>()(key.Headsign);
        for (const int each : key.Calls)
            hash = hash * 1000003 ^ std::hash<int>()(each);
        return hash;
    }
};

std::vector<TShape> FindShapes(const TNetwork& network, TTripTable& table) {
    std::vector<TShape> shapes;
    std::unordered_map<TShapeKey, int, TShapeKeyHash> known;
    TShapeKey key;
    for (TFeedTrip& trip : table.Trips) {
        if (trip.LeftOut)
            continue;
        key.Kind = trip.Kind;
        key.Headsign = trip.Headsign;
        key.Calls.assign({trip.Line, *trip.Direction});
        for (const TStopTime& stop : table.StopsOf(trip)) {
            const TStopPlace& place = table.Places[stop.Place];
            key.Calls.push_back(place.Station * 8 + stop.CanBoard * 4 + stop.CanAlight * 2 +
                                (stop.Time.Arrival == kNoTime));
            key.Calls.push_back(place.Zone);
            if (place.Stop >= 0)
                key.Calls.push_back(-1 - place.Stop);
        }
        if (const auto found = known.find(key); found != known.end()) {
            trip.Shape = found->second;
            continue;
        }
        trip.Shape = int(shapes.size());
        known.emplace(key, trip.Shape);
        const std::span<const TStopTime> stops = table.StopsOf(trip);
        const QString& headsign = table.Texts[trip.Headsign];
        const QString shown = headsign.isEmpty() ? network.Stations[table.StationOf(stops.back())].Name : headsign;
        TShape& shape = shapes.emplace_back(TShape{table.Texts[trip.Kind], {}});
        shape.Calls.reserve(stops.size());
        for (const TStopTime& stop : stops) {
            const TStopPlace& place = table.Places[stop.Place];
            shape.Calls.push_back({place.Station,
                                   trip.Line,
                                   *trip.Direction,
                                   shown,
                                   table.Texts[trip.Kind],
                                   bool(stop.CanBoard),
                                   bool(stop.CanAlight),
                                   stop.Time.Arrival == kNoTime,
                                   0,
                                   {},
                                   place.Zone});
        }
    }
    return shapes;
}

// Stops without a time get one evenly between their timed neighbours. The times of the run are added to `times`.
void AddTimes(const TTripTable& table, const TRun& run, std::vector<TCallTime>& times) {
    const std::span<const TStopTime> stops = table.StopsOf(table.Trips[run.Trip]);
    const size_t base = times.size();
    for (int i = 0, timed = 0; i < int(stops.size()); ++i) {
        times.push_back(stops[i].Time);
        if (stops[i].Time.Arrival == kNoTime)
            continue;
        for (int between = timed + 1; between < i; ++between) {
            const int start = times[base + timed].Departure;
            const int time = start + (times[base + i].Arrival - start) * (between - timed) / (i - timed);
            times[base + between] = {time, time};
        }
        timed = i;
    }
    for (size_t i = base; i < times.size(); ++i)
        times[i] = {times[i].Arrival + run.Shift, times[i].Departure + run.Shift};
}

std::vector<TRun> ExpandRuns(const TTripTable& table) {
    std::vector<TRun> runs;
    runs.reserve(table.Trips.size());
    for (const TFeedTrip& source : table.Trips) {
        if (source.LeftOut)
            continue;
        const std::span<const TStopTime> stops = table.StopsOf(source);
        const int start = stops.front().Time.Departure;
        const int end = stops.back().Time.Arrival;
        const int trip = int(&source - table.Trips.data());
        if (source.Starts < 0) {
            runs.push_back({trip, 0, source.Number, start, end});
            continue;
        }
        int number = source.Number;
        for (const int each : table.Starts[source.Starts]) {
            const int shift = each - start;
            runs.push_back({trip, shift, number, start + shift, end + shift});
            // Flights out have odd numbers and flights back even ones.
            if (number != 0)
                number += 2;
        }
    }
    std::ranges::stable_sort(runs, {}, &TRun::Start);
    return runs;
}

// Where a pattern's trip comes from: the run that begins at call `FirstCall` of trip `Trip`.
struct TPlace {
    int Pattern = -1;
    int Trip = 0;
    int FirstCall = 0;
};

// The linked trips of transfers.txt, by the index of their run.
struct TLinkedRuns {
    std::map<int, int> Seated;             // passengers stay on from one run to the other
    std::set<std::pair<int, int>> Leaving; // the vehicle goes on, but passengers leave it
};

// The runs of a block that leave one station on one service.
struct TBlockStart {
    int Block = 0;
    int Service = 0;
    int Station = 0;

    bool operator==(const TBlockStart&) const = default;
};

struct TBlockStartHash {
    size_t operator()(const TBlockStart& key) const {
        return std::hash<int64_t>()((int64_t(key.Block) * 1000003 + key.Service) * 1000003 + key.Station);
    }
};

// Passengers stay seated where the feed says so, and when a run of the same block and of the same days leaves at once
// from the terminus without turning back, unless the feed says that they must leave. `alike` gives each service the
// first of those that run on its dates. Runs are in the order of their starts, so the candidates that leave after a
// run come after it, and once one leaves too late so do all that follow.
void LinkThroughRuns(const TTripTable& table, std::vector<TRun>& runs, const TLinkedRuns& linked,
                     const std::vector<int>& alike) {
    for (const auto& [from, to] : linked.Seated) {
        runs[from].Next = to;
        runs[to].Continues = true;
    }
    std::unordered_map<TBlockStart, std::vector<int>, TBlockStartHash> starting;
    for (int i = 0; i < int(runs.size()); ++i) {
        const TFeedTrip& source = table.Trips[runs[i].Trip];
        if (source.Block >= 0)
            starting[{source.Block, alike[source.Service], table.StationOf(table.StopsOf(source).front())}].push_back(
                i);
    }
    for (int i = 0; i < int(runs.size()); ++i) {
        const TFeedTrip& source = table.Trips[runs[i].Trip];
        if (runs[i].Next >= 0 || source.Block < 0)
            continue;
        const std::span<const TStopTime> stops = table.StopsOf(source);
        const auto candidates = starting.find({source.Block, alike[source.Service], table.StationOf(stops.back())});
        if (candidates == starting.end())
            continue;
        const std::vector<int>& later = candidates->second;
        for (auto next = std::ranges::upper_bound(later, i); next != later.end(); ++next) {
            const int wait = runs[*next].Start - runs[i].End;
            if (wait > kLongestThroughStop)
                break;
            // The train turns back when it goes first to where it came from; round a loop it runs on.
            const bool turnsBack =
                table.StationOf(table.StopsOf(table.Trips[runs[*next].Trip])[1]) == table.StationOf(stops.end()[-2]);
            if (runs[*next].Continues || wait < 0 || turnsBack || linked.Leaving.contains({i, *next}))
                continue;
            runs[i].Next = *next;
            runs[*next].Continues = true;
            break;
        }
    }
}

TPattern JoinShapes(const std::vector<TShape>& shapes, const std::vector<int>& chain) {
    TPattern pattern;
    for (const int shape : chain) {
        std::vector<TCall> calls = shapes[shape].Calls;
        if (!pattern.Calls.empty()) {
            calls.front().CanAlight = pattern.Calls.back().CanAlight;
            pattern.Calls.pop_back();
        }
        pattern.Calls.insert(pattern.Calls.end(), calls.begin(), calls.end());
    }
    pattern.Calls.front().CanAlight = false;
    pattern.Calls.back().CanBoard = false;
    return pattern;
}

bool StaysBehind(const std::vector<TCallTime>& trip, const std::vector<TCallTime>& ahead) {
    return std::ranges::equal(trip, ahead, [](TCallTime time, TCallTime earlier) {
        return time.Arrival >= earlier.Arrival && time.Departure >= earlier.Departure;
    });
}

struct TChainHash {
    size_t operator()(const std::vector<int>& chain) const {
        size_t hash = chain.size();
        for (const int each : chain)
            hash = hash * 1000003 ^ std::hash<int>()(each);
        return hash;
    }
};

// A vehicle's run from the head of a chain to its end: its shapes, its times, and the runs with their first calls.
struct TChainRun {
    std::vector<int> Shapes;
    std::vector<TCallTime> Times;
    std::vector<std::pair<int, int>> Parts;
    std::vector<TCallTime> Scratch;

    void Take(const TTripTable& table, const std::vector<TRun>& runs, int head) {
        Shapes.assign({table.Trips[runs[head].Trip].Shape});
        Times.clear();
        AddTimes(table, runs[head], Times);
        Parts.assign({{head, 0}});
        for (int next = runs[head].Next; next >= 0; next = runs[next].Next) {
            Parts.emplace_back(next, int(Times.size()) - 1);
            Scratch.clear();
            AddTimes(table, runs[next], Scratch);
            Times.back().Departure = Scratch.front().Departure;
            Times.insert(Times.end(), Scratch.begin() + 1, Scratch.end());
            Shapes.push_back(table.Trips[runs[next].Trip].Shape);
        }
    }
};

// The runs that head a trip of a pattern (those that no other continues), and the chain of shapes of each. Chains are
// numbered in the order of their first head.
struct THeads {
    std::vector<int> Runs;
    std::vector<int> Chains;
    std::vector<std::vector<int>> Shapes; ///< of each chain

    THeads(const TTripTable& table, const std::vector<TShape>& shapes, const std::vector<TRun>& runs) {
        std::vector<int> single(shapes.size(), -1); // the chain of a shape alone
        std::unordered_map<std::vector<int>, int, TChainHash> numbers;
        std::vector<int> chain;
        for (int head = 0; head < int(runs.size()); ++head) {
            if (runs[head].Continues)
                continue;
            Runs.push_back(head);
            const int shape = table.Trips[runs[head].Trip].Shape;
            if (runs[head].Next < 0 && single[shape] >= 0) {
                Chains.push_back(single[shape]);
                continue;
            }
            chain.assign({shape});
            for (int next = runs[head].Next; next >= 0; next = runs[next].Next)
                chain.push_back(table.Trips[runs[next].Trip].Shape);
            const auto [entry, added] = numbers.try_emplace(chain, int(Shapes.size()));
            if (added)
                Shapes.push_back(chain);
            if (chain.size() == 1)
                single[shape] = entry->second;
            Chains.push_back(entry->second);
        }
    }
};

// The patterns of one chain: each trip goes to the first of them that it stays behind, or else to a new one.
struct TChainPatterns {
    std::vector<int> FirstHeads; ///< of each pattern, among all heads
    std::vector<int> Trips;      ///< how many each has
};

// Each run that no other continues heads a trip of a pattern, which is the first of its chain of shapes that the trip
// stays behind. Chains are sorted into patterns side by side, and patterns are numbered in the order of their first
// trips; each pattern's trips are counted before its table of times is filled, side by side too.
std::vector<TPattern> BuildPatterns(const TTripTable& table, std::vector<TShape> shapes, const std::vector<TRun>& runs,
                                    std::vector<TPlace>& places) {
    const THeads heads(table, shapes, runs);
    std::vector<int> order(heads.Runs.size()); // the heads by chain, each chain's in their order
    std::vector<int> chainStart(heads.Shapes.size() + 1);
    for (const int chain : heads.Chains)
        ++chainStart[chain + 1];
    for (size_t chain = 0; chain < heads.Shapes.size(); ++chain)
        chainStart[chain + 1] += chainStart[chain];
    {
        std::vector<int> next(chainStart.begin(), chainStart.end() - 1);
        for (int head = 0; head < int(heads.Runs.size()); ++head)
            order[next[heads.Chains[head]]++] = head;
    }

    places.assign(runs.size(), {});
    std::vector<TChainPatterns> chains(heads.Shapes.size());
    ForEachInParallel(chains.size(), [&](size_t chain) {
        TChainPatterns& patterns = chains[chain];
        std::vector<std::vector<TCallTime>> lastTimes; // of each pattern's latest trip
        TChainRun run;
        for (int at = chainStart[chain]; at < chainStart[chain + 1]; ++at) {
            const int head = order[at];
            run.Take(table, runs, heads.Runs[head]);
            auto home = std::ranges::find_if(lastTimes, [&](const auto& last) { return StaysBehind(run.Times, last); });
            if (home == lastTimes.end()) {
                home = lastTimes.emplace(lastTimes.end());
                patterns.FirstHeads.push_back(head);
                patterns.Trips.push_back(0);
            }
            const int pattern = int(home - lastTimes.begin());
            for (const auto& [part, firstCall] : run.Parts)
                places[part] = {pattern, patterns.Trips[pattern], firstCall};
            ++patterns.Trips[pattern];
            *home = run.Times;
        }
    });

    // Patterns numbered by their first trips, as if the heads had been taken one by one.
    std::vector<std::tuple<int, int, int>> firsts; // head, chain, and the pattern among the chain's
    std::vector<int> chainBase(chains.size() + 1);
    for (size_t chain = 0; chain < chains.size(); ++chain) {
        const std::vector<int>& heads = chains[chain].FirstHeads;
        chainBase[chain + 1] = chainBase[chain] + int(heads.size());
        for (int local = 0; local < int(heads.size()); ++local)
            firsts.emplace_back(heads[local], int(chain), local);
    }
    std::ranges::sort(firsts);
    std::vector<int> numbers(size_t(chainBase.back()));
    std::vector<TPattern> patterns;
    patterns.reserve(firsts.size());
    for (const auto& [head, chain, local] : firsts) {
        numbers[size_t(chainBase[chain] + local)] = int(patterns.size());
        patterns.push_back(JoinShapes(shapes, heads.Shapes[chain]));
    }
    // The patterns have the calls of the shapes, whose names they share.
    shapes = {};
    for (size_t pattern = 0; pattern < patterns.size(); ++pattern) {
        const auto [head, chain, local] = firsts[pattern];
        patterns[pattern].Trips.resize(size_t(chains[chain].Trips[local]));
        patterns[pattern].Times.resize(patterns[pattern].Calls.size() * patterns[pattern].Trips.size());
    }
    for (int head = 0; head < int(heads.Runs.size()); ++head) {
        const int chain = heads.Chains[head];
        for (int part = heads.Runs[head]; part >= 0; part = runs[part].Next)
            places[part].Pattern = numbers[size_t(chainBase[chain] + places[part].Pattern)];
    }

    ForEachInParallel((heads.Runs.size() + kTripsAtOnce - 1) / kTripsAtOnce, [&](size_t group) {
        TChainRun run;
        const size_t end = std::min(heads.Runs.size(), (group + 1) * kTripsAtOnce);
        for (size_t head = group * kTripsAtOnce; head < end; ++head) {
            const int first = heads.Runs[head];
            run.Take(table, runs, first);
            TPattern& pattern = patterns[places[first].Pattern];
            pattern.Trips[places[first].Trip] = {table.Trips[runs[first].Trip].Service, runs[first].Number};
            std::ranges::copy(run.Times, pattern.Times.begin() + ptrdiff_t(places[first].Trip * pattern.Calls.size()));
        }
    });
    return patterns;
}

// The rows of transfers.txt that name trips, with the runs of those trips. A trip of frequencies.txt has many runs,
// so no row can name one of them.
class TTripTransfers {
public:
    TTripTransfers(TFeed& feed, const TTripTable& table, const std::vector<TRun>& runs)
        : feed_(feed), table_(table), runs_(runs) {
        if (std::ranges::all_of(feed.TripTransfers, [](const TTripTransfer& row) { return row.FromTrip.empty(); }))
            return;
        runOf_.assign(table.Trips.size(), kNoRun);
        for (int i = 0; i < int(runs.size()); ++i) {
            int& run = runOf_[runs[i].Trip];
            run = run == kNoRun ? i : kRepeated;
        }
        for (const TTripTransfer& row : feed.TripTransfers) {
            if (row.FromTrip.empty())
                continue;
            if (RunOf(row.FromTrip) == kRepeated || RunOf(row.ToTrip) == kRepeated)
                ++feed.UnhonouredTransfers;
            for (const auto& [column, id] :
                 {std::pair("from_trip_id", row.FromTrip), std::pair("to_trip_id", row.ToTrip)}) {
                if (!table.Ids.Find(id) && feed.Warnings) {
                    feed.Warnings(QString("transfers.txt:%1: %2 \"%3\" is unknown; the row is left out")
                                      .arg(row.FileLine)
                                      .arg(column, QString::fromStdString(id)));
                }
            }
        }
    }

    // The runs of the trips of a row, or nothing when the row names a trip that is not served.
    std::optional<std::pair<int, int>> Runs(const TTripTransfer& row) const {
        const int from = RunOf(row.FromTrip);
        const int to = RunOf(row.ToTrip);
        if (from >= 0 && to >= 0)
            return std::pair(from, to);
        return std::nullopt;
    }

    // Rows that keep passengers seated, or make them leave, between trips that meet. Seated, both trips run on the
    // same days (`alike`, as for blocks), for a run that goes on as another exists only on the days of its first.
    TLinkedRuns Linked(const std::vector<int>& alike) {
        TLinkedRuns linked;
        std::set<int> continued;
        for (const TTripTransfer& row : feed_.TripTransfers) {
            if (row.FromTrip.empty() || (row.Type != kInSeat && row.Type != kNoStaying))
                continue;
            const auto runs = Runs(row);
            if (!runs)
                continue;
            const auto [from, to] = *runs;
            const TRun& before = runs_[from];
            const TRun& after = runs_[to];
            const bool meet = table_.StationOf(table_.StopsOf(table_.Trips[before.Trip]).back()) ==
                                  table_.StationOf(table_.StopsOf(table_.Trips[after.Trip]).front()) &&
                              after.Start >= before.End && to > from;
            const bool sameDays = alike[table_.Trips[before.Trip].Service] == alike[table_.Trips[after.Trip].Service];
            if (!meet ||
                (row.Type == kInSeat && (!sameDays || linked.Seated.contains(from) || !continued.insert(to).second))) {
                ++feed_.UnhonouredTransfers;
            } else if (row.Type == kInSeat) {
                linked.Seated.emplace(from, to);
            } else {
                linked.Leaving.emplace(from, to);
            }
        }
        return linked;
    }

    void AddRules(const std::vector<TPlace>& places) {
        TChangeRules& rules = feed_.Network.ChangeRules;
        for (int i = 0; i < int(runs_.size()); ++i) {
            const std::span<const TStopTime> stops = table_.StopsOf(table_.Trips[runs_[i].Trip]);
            // Where a through train goes on, the call is the stop of its arrival.
            for (int k = places[i].FirstCall == 0 ? 0 : 1; k < int(stops.size()); ++k) {
                const TStopPlace& place = table_.Places[stops[k].Place];
                rules.SetStop(places[i].Pattern, places[i].FirstCall + k, place.Stop, place.Parent);
            }
        }
        AddStopRules();
        for (const TTripTransfer& row : feed_.TripTransfers) {
            if (!row.FromTrip.empty() &&
                (row.Type == kTimed || row.Type == kNotPossible || (row.Type == kMinimumTime && row.Minutes)))
                AddTripRule(row, places);
        }
    }

private:
    static constexpr int kNoRun = -1;
    static constexpr int kRepeated = -2;

    // The run of a trip that is served once, kRepeated for one that frequencies.txt repeats, else kNoRun.
    int RunOf(const std::string& id) const {
        const std::optional<int> trip = table_.Ids.Find(id);
        return trip ? runOf_[*trip] : kNoRun;
    }

    // The rows of two stops of one station. Where all give the station's own change time, which it takes anyway,
    // none is needed.
    void AddStopRules() {
        std::map<int, std::vector<const TTripTransfer*>> byStation;
        for (const TTripTransfer& row : feed_.TripTransfers) {
            if (row.FromTrip.empty())
                byStation[*feed_.StopIds.Find(row.FromStop)].push_back(&row);
        }
        for (const auto& [station, rows] : byStation) {
            const int own = feed_.Network.Stations[station].ChangeMinutes;
            const auto minutes = [](const TTripTransfer* row) {
                return row->Type == kNotPossible ? TChangeRules::kNoChange : *row->Minutes;
            };
            if (std::ranges::all_of(rows, [&](const TTripTransfer* row) { return minutes(row) == own; }))
                continue;
            for (const TTripTransfer* row : rows) {
                feed_.Network.ChangeRules.AddStopRule(station, feed_.RuleStops.at(row->FromStop),
                                                      feed_.RuleStops.at(row->ToStop), minutes(row));
            }
        }
    }

    void AddTripRule(const TTripTransfer& row, const std::vector<TPlace>& places) {
        const auto runs = Runs(row);
        if (!runs)
            return;
        const std::span<const TStopTime> before = table_.StopsOf(table_.Trips[runs_[runs->first].Trip]);
        const std::span<const TStopTime> after = table_.StopsOf(table_.Trips[runs_[runs->second].Trip]);
        // Without stops, the change is from the end of one trip to the start of the other.
        int from = int(before.size()) - 1;
        int to = 0;
        if (!row.FromStop.empty()) {
            const int station = *feed_.StopIds.Find(row.FromStop);
            for (from = int(before.size()) - 1; from > 0 && table_.StationOf(before[from]) != station;)
                --from;
        }
        if (!row.ToStop.empty()) {
            const int station = *feed_.StopIds.Find(row.ToStop);
            for (to = 0; to + 1 < int(after.size()) && table_.StationOf(after[to]) != station;)
                ++to;
        }
        const int station = table_.StationOf(before[from]);
        if (from == 0 || to + 1 == int(after.size()) || table_.StationOf(after[to]) != station) {
            ++feed_.UnhonouredTransfers;
            return;
        }
        const TPlace& source = places[runs->first];
        const TPlace& target = places[runs->second];
        const int minutes = row.Type == kTimed ? 0 : row.Type == kNotPossible ? TChangeRules::kNoChange : *row.Minutes;
        feed_.Network.ChangeRules.AddTripRule(
            station, source.Pattern, source.FirstCall + from,
            {source.Trip, target.Pattern, target.Trip, target.FirstCall + to, minutes});
    }

    TFeed& feed_;
    const TTripTable& table_;
    const std::vector<TRun>& runs_;
    std::vector<int> runOf_; // by trip
};

} // namespace

void ReadTrips(TFeed& feed) {
    TTripTable table;
    ReadTripRows(feed, table);
    ReadStopTimes(feed, table);
    ReadFrequencies(feed, table);
    // A trip of fewer than two stops goes nowhere.
    for (TFeedTrip& trip : table.Trips)
        trip.LeftOut = trip.LeftOut || trip.Stops < 2;
    GuessDirections(table);
    std::vector<TShape> shapes = FindShapes(feed.Network, table);
    std::vector<TRun> runs = ExpandRuns(table);
    TTripTransfers transfers(feed, table, runs);
    const std::vector<int> alike = feed.Network.Calendar.AlikeServices();
    LinkThroughRuns(table, runs, transfers.Linked(alike), alike);
    std::vector<TPlace> places;
    feed.Network.Patterns = BuildPatterns(table, std::move(shapes), runs, places);
    if (!feed.TripTransfers.empty())
        transfers.AddRules(places);
}

} // namespace norvel::localserver
