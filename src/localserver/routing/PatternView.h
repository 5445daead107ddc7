#pragma once

#include "localserver/network/Network.h"

#include <algorithm>

namespace norvel::localserver {

// A pattern as the search sees it. A backward search is a forward search in a mirror:
// calls and trips come in reverse order, and times are negated.
template <bool kMirrored>
class TPatternView {
public:
    TPatternView(const TSearchIndex& index, const TPatternSpan& span, const TPattern& pattern, int day)
        : calls_(index.Calls.data() + span.FirstCall), leads_(index.Leads.data() + span.FirstCall),
          trips_(index.Trips.data() + span.FirstTrip), times_(pattern.Times.data()), callCount_(span.CallCount),
          tripCount_(span.TripCount), shift_(day * kMinutesPerDay) {}

    int CallCount() const { return callCount_; }
    int TripCount() const { return tripCount_; }
    int RealCall(int call) const { return kMirrored ? callCount_ - 1 - call : call; }
    int RealTrip(int trip) const { return kMirrored ? tripCount_ - 1 - trip : trip; }
    int Station(int call) const { return Call(call).Station; }
    bool CanBoard(int call) const { return kMirrored ? Call(call).CanAlight : Call(call).CanBoard; }
    bool CanAlight(int call) const { return kMirrored ? Call(call).CanBoard : Call(call).CanAlight; }
    int LineInto(int call) const { return Call(kMirrored ? call : call - 1).Line; }
    int Service(int trip) const { return trips_[RealTrip(trip)].Service; }
    /// The trip's departure from the pattern's first call as this view tells time. A trip's times at a call lie
    /// within that call's leads of it, and where all trips take the same minutes from the first call, they follow
    /// from it, which saves reading them.
    int Start(int trip) const {
        return kMirrored ? -trips_[RealTrip(trip)].FirstDeparture - shift_ : trips_[trip].FirstDeparture + shift_;
    }
    int Arrival(int trip, int call) const {
        const auto [least, most] = ArrivalLeads(call);
        if (least == most)
            return Start(trip) + least;
        return kMirrored ? -Time(trip, call).Departure - shift_ : Time(trip, call).Arrival + shift_;
    }
    int Departure(int trip, int call) const {
        const auto [least, most] = DepartureLeads(call);
        if (least == most)
            return Start(trip) + least;
        return kMirrored ? -Time(trip, call).Arrival - shift_ : Time(trip, call).Departure + shift_;
    }
    /// Arrival(0, call), without reading the trips' times.
    int FirstArrival(int call) const {
        return kMirrored ? -Call(call).LastDeparture - shift_ : Call(call).FirstArrival + shift_;
    }
    /// Departure(TripCount() - 1, call), likewise.
    int LastDeparture(int call) const {
        return kMirrored ? -Call(call).FirstArrival - shift_ : Call(call).LastDeparture + shift_;
    }
    /// The first trip of `end` that leaves `call` at `time` or later; `end` when there is none. It is sought from
    /// `near` outwards where that is a trip that leaves in time.
    int FirstLeaving(int call, int time, int end, int near) const {
        // Most often `near` itself, the trip ridden, when the one before it leaves too soon.
        if (near >= 0 && near < end && Departure(near, call) >= time && (near == 0 || Departure(near - 1, call) < time))
            return near;
        // The trips' starts leave only the trips from `first` to `last` to be told apart by their times here: those
        // before surely leave sooner, the others no sooner.
        const auto [least, most] = DepartureLeads(call);
        int first = StartsBefore(time - most, end, near);
        const int last = least == most ? first : StartsBefore(time - least, end, first);
        for (int count = last - first; count > 0;) {
            const int half = count / 2;
            if (Departure(first + half, call) < time) {
                first += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return first;
    }

private:
    // The bounds are those of the pattern, which the search never leaves.
    const TSearchCall& Call(int call) const { return calls_[RealCall(call)]; }
    // The least and the most minutes from a trip's start to its times at a call.
    std::pair<int, int> ArrivalLeads(int call) const {
        const TCallLeads& leads = leads_[RealCall(call)];
        return kMirrored ? std::pair(-leads.MostToDeparture, -leads.LeastToDeparture)
                         : std::pair(leads.LeastToArrival, leads.MostToArrival);
    }
    std::pair<int, int> DepartureLeads(int call) const {
        const TCallLeads& leads = leads_[RealCall(call)];
        return kMirrored ? std::pair(-leads.MostToArrival, -leads.LeastToArrival)
                         : std::pair(leads.LeastToDeparture, leads.MostToDeparture);
    }
    // How many of the first `end` trips start before `time`: from `near` in growing steps to the trips between
    // which the answer lies, then by halving. Without `near`, by halving alone.
    int StartsBefore(int time, int end, int near) const {
        int low = 0;
        int high = end;
        if (near >= 0 && near < end && Start(near) < time) {
            low = near + 1;
            for (int step = 1; near + step < end; step *= 2) {
                if (Start(near + step) >= time) {
                    high = near + step;
                    break;
                }
                low = near + step + 1;
            }
        } else if (near >= 0 && near < end) {
            high = near;
            for (int step = 1; near - step >= 0; step *= 2) {
                if (Start(near - step) < time) {
                    low = near - step + 1;
                    break;
                }
                high = near - step;
            }
        }
        for (int count = high - low; count > 0;) {
            const int half = count / 2;
            if (Start(low + half) < time) {
                low += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        return low;
    }
    const TCallTime& Time(int trip, int call) const {
        return times_[size_t(RealTrip(trip)) * callCount_ + RealCall(call)];
    }

    const TSearchCall* calls_;
    const TCallLeads* leads_;
    const TSearchTrip* trips_;
    const TCallTime* times_;
    int callCount_;
    int tripCount_;
    int shift_;
};

} // namespace norvel::localserver
