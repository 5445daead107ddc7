#pragma once

#include <QString>

namespace norvel::bench {

/// How much a generated feed holds.
struct TRailFeedCounts {
    long Stations = 0;
    long Lines = 0;
    long Trips = 0;
    long StopTimes = 0;
};

/// Writes a GTFS folder shaped like a big city's railways, `cities` times over: a loop line run by trains that go
/// round and round, radial lines out of each loop station with local and express trains, pairs of radials that share
/// their inner track, and subways across the loop whose trains run on from one radial onto another by block. No trip
/// has a direction_id; service runs from 4:30 to past midnight. Cities stand about 100 km apart, joined in a chain by
/// one trunk line.
TRailFeedCounts WriteRailFeed(const QString& folder, int cities);

} // namespace norvel::bench
