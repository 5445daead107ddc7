#include "feeds/ChangesAndWalks.h"

#include <algorithm>
#include <cmath>

namespace norvel::feeds {
namespace {

constexpr double kMetresPerMinute = 60;

// The position of a stop, or of its parent station where the stop has none of its own.
int Placed(const TGtfsFeed& feed, int stop) {
    const TGtfsStop& each = feed.Stops[size_t(stop)];
    return each.Latitude == 0 && each.Longitude == 0 && each.Parent >= 0 ? each.Parent : stop;
}

// The least minutes on foot from one stop to another; nothing where transfers.txt rules the walk out.
std::optional<int> LeastMinutes(const TGtfsFeed& feed, int from, int to) {
    for (const auto& pair : {std::pair(from, to), std::pair(feed.PlaceOf(from), feed.PlaceOf(to))}) {
        if (const auto row = feed.Transfers.find(pair); row != feed.Transfers.end())
            return row->second;
    }
    return int(std::ceil(feed.MetresBetween(Placed(feed, from), Placed(feed, to)) / kMetresPerMinute));
}

bool GoesOnIn(const TDayTimetable& day, const TFoundLeg& before, const TFoundLeg& leg) {
    if (!before.Ride || !leg.Ride)
        return false;
    const TRunCall end = before.Ride->second;
    const TRunCall start = leg.Ride->first;
    if (end.Run == start.Run)
        return end.Index == start.Index;
    const std::vector<TRunCall> onward = day.CallsAfter(end);
    return std::ranges::any_of(onward,
                               [&](TRunCall call) { return call.Run == start.Run && call.Index == start.Index; });
}

} // namespace

int ChangesOf(const TDayTimetable& day, const std::vector<TFoundLeg>& legs) {
    int rides = 0;
    for (size_t i = 0; i < legs.size(); ++i) {
        if (legs[i].Rides && !(i > 0 && legs[i - 1].Rides && GoesOnIn(day, legs[i - 1], legs[i])))
            ++rides;
    }
    return std::max(rides - 1, 0);
}

QStringList WalkFaults(const TGtfsFeed& feed, const TDayTimetable& day, const std::vector<TFoundLeg>& legs) {
    QStringList faults;
    for (size_t i = 0; i < legs.size(); ++i) {
        const TFoundLeg& walk = legs[i];
        if (!walk.OnFoot)
            continue;
        const TFoundLeg* before = i > 0 && legs[i - 1].Ride ? &legs[i - 1] : nullptr;
        const TFoundLeg* after = i + 1 < legs.size() && legs[i + 1].Ride ? &legs[i + 1] : nullptr;
        const std::vector<int> from = before ? std::vector{day.Stop(before->Ride->second)} : walk.FromStops;
        const std::vector<int> to = after ? std::vector{day.Stop(after->Ride->first)} : walk.ToStops;
        std::optional<int> least;
        for (const int one : from) {
            for (const int other : to) {
                if (const std::optional<int> minutes = LeastMinutes(feed, one, other))
                    least = std::min(least.value_or(INT_MAX), *minutes);
            }
        }
        if (!least)
            faults << "walks " + walk.Text + ", which transfers.txt rules out";
        else if (walk.Arrival - walk.Departure < *least)
            faults << QString("walks %1 in %2 minutes, where the feed's stops are %3 minutes apart")
                          .arg(walk.Text)
                          .arg(walk.Arrival - walk.Departure)
                          .arg(*least);
        if ((before && walk.Departure < day.Arrival(before->Ride->second)) ||
            (after && walk.Arrival > day.Departure(after->Ride->first)))
            faults << "walks " + walk.Text + ", which does not fit between the rides";
    }
    return faults;
}

} // namespace norvel::feeds
