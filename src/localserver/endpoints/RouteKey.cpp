#include "localserver/endpoints/RouteKey.h"

#include "localserver/routing/Retiming.h"

// Keys are numbers of fixed width in base 36:
//   route  fingerprint(12) origin(1) destination(1) rides(1), the rides, then station(4) minutes(2) for each chosen
//   change ride   pattern(4) trip(3) day(1) from(3) to(3)
namespace norvel::localserver {
namespace {

constexpr int kBase = 36;
constexpr int kDayBias = 18;
/// Base-36 digits that hold a fingerprint of kFingerprintBits. Keys of the four digits of old are refused by it.
constexpr int kFingerprintDigits = 12;
static_assert(kFingerprintBits <= 62, "twelve base-36 digits hold 62 bits");

/// Puts numbers into a key. One that does not fit its width would shift all that follows it, and spoils the key.
class TKeyWriter {
public:
    void Put(qint64 value, int width) {
        quint64 limit = 1;
        for (int digit = 0; digit < width; ++digit)
            limit *= kBase;
        fits_ = fits_ && value >= 0 && quint64(value) < limit;
        if (fits_)
            key_ += QString("%1").arg(qulonglong(value), width, kBase, QChar('0'));
    }
    void Put(const TRide& ride) {
        Put(ride.Pattern, 4);
        Put(ride.Trip, 3);
        Put(ride.Day + kDayBias, 1);
        Put(ride.From, 3);
        Put(ride.To, 3);
    }

    /// The key, or nothing where a number did not fit.
    QString Key() const { return fits_ ? key_ : QString(); }

private:
    QString key_;
    bool fits_ = true;
};

/// Takes the numbers from a key and notes whether each was in its range.
class TKeyReader {
public:
    explicit TKeyReader(QString key) : rest_(std::move(key)) {}

    bool IsValid() const { return valid_; }
    bool AtEnd() const { return rest_.isEmpty(); }

    /// A number below `limit`; 0 after a fault.
    int Next(int width, size_t limit) { return int(NextWide(width, limit)); }

    quint64 NextWide(int width, quint64 limit) {
        bool isNumber = false;
        const qulonglong value = rest_.left(width).toULongLong(&isNumber, kBase);
        valid_ = valid_ && isNumber && rest_.size() >= width && value < limit;
        rest_.remove(0, width);
        return valid_ ? value : 0;
    }

    TRide NextRide(const TNetwork& network) {
        TRide ride{Next(4, network.Patterns.size())};
        if (!valid_)
            return {};
        const TPattern& pattern = network.Patterns[ride.Pattern];
        ride.Trip = Next(3, pattern.Trips.size());
        ride.Day = Next(1, kBase) - kDayBias;
        ride.From = Next(3, pattern.Calls.size());
        ride.To = Next(3, pattern.Calls.size());
        valid_ = valid_ && ride.From < ride.To;
        return ride;
    }

private:
    QString rest_;
    bool valid_ = true;
};

} // namespace

QString EncodeRouteKey(const TRouteRequest& search, const TJourney& journey) {
    const auto tooFar = [](const TRide& ride) { return std::abs(ride.Day) >= kDayBias; };
    if (journey.Rides.empty() || std::ranges::any_of(journey.Rides, tooFar))
        return {};
    TKeyWriter key;
    key.Put(qint64(search.Fingerprint), kFingerprintDigits);
    key.Put(journey.Origin, 1);
    key.Put(journey.Destination, 1);
    key.Put(qint64(journey.Rides.size()), 1);
    for (const TRide& ride : journey.Rides)
        key.Put(ride);
    for (const auto& [station, minutes] : search.Query.ChosenChanges) {
        key.Put(station, 4);
        key.Put(minutes, 2);
    }
    return key.Key();
}

std::optional<TJourney> DecodeRouteKey(const TNetwork& network, TRouteRequest& search, const QString& key) {
    TKeyReader reader(key);
    if (reader.NextWide(kFingerprintDigits, quint64(1) << kFingerprintBits) != search.Fingerprint || !reader.IsValid())
        return std::nullopt;
    TJourney journey{reader.Next(1, search.Query.Origins.size()), reader.Next(1, search.Query.Destinations.size())};
    journey.Rides.resize(reader.Next(1, kBase));
    for (TRide& ride : journey.Rides)
        ride = reader.NextRide(network);
    std::map<int, int> changes;
    while (!reader.AtEnd()) {
        const int station = reader.Next(4, network.Stations.size());
        changes[station] = reader.Next(2, kBase * kBase);
    }
    if (!reader.IsValid() || journey.Rides.empty() || !SetTimes(network, search.Query, journey))
        return std::nullopt;
    search.Query.ChosenChanges = changes;
    return journey;
}

QString EncodeChosenRide(const TChosenRide& chosen) {
    TKeyWriter key;
    key.Put(chosen.Index, 1);
    key.Put(chosen.Ride);
    return key.Key();
}

std::optional<TChosenRide> DecodeChosenRide(const TNetwork& network, const TQuery& query, const TJourney& journey,
                                            const QString& key) {
    TKeyReader reader(key);
    const TChosenRide chosen{reader.Next(1, journey.Rides.size()), reader.NextRide(network)};
    const std::vector<TRide> rides = ParallelRides(network, query.Date, journey.Rides[chosen.Index]);
    const bool fits = reader.IsValid() && std::ranges::find(rides, chosen.Ride) != rides.end();
    return fits ? std::optional(chosen) : std::nullopt;
}

} // namespace norvel::localserver
