#include "localserver/network/Departures.h"

#include "foundation/calendar/Dates.h"

#include <stdexcept>

namespace norvel::localserver {

int TDeparture::MinutesTo(int station) const {
    const auto end =
        std::ranges::find(Pattern->Calls.begin() + Call + 1, Pattern->Calls.end(), station, &TCall::Station);
    const int trip = Pattern->TripIndex(*Trip);
    if (end == Pattern->Calls.end())
        throw std::out_of_range("the vehicle does not call there");
    return Pattern->TimeAt(trip, int(end - Pattern->Calls.begin())).Arrival - Pattern->TimeAt(trip, Call).Departure;
}

std::vector<TDeparture> DeparturesOn(const TNetwork& network, const std::vector<TCallRef>& calls, QDate date) {
    const std::vector<bool> running = network.Calendar.RunningOn(date);
    std::vector<TDeparture> departures;
    for (const TCallRef& ref : calls) {
        const TPattern& pattern = network.Patterns[ref.Pattern];
        for (const TTrip& trip : pattern.Trips) {
            const int time = pattern.TimeAt(pattern.TripIndex(trip), ref.Call).Departure % kMinutesPerDay;
            if (running[trip.Service])
                departures.push_back({ServiceMinutes(time / 60, time % 60), &pattern, &trip, ref.Call});
        }
    }
    std::ranges::stable_sort(departures, {}, &TDeparture::Time);
    return departures;
}

std::optional<int> LaterCallAt(const TNetwork& network, const TCallRef& from, int station) {
    const std::vector<TCall>& calls = network.Patterns[from.Pattern].Calls;
    for (int call = from.Call + 1; call < int(calls.size()); ++call)
        if (calls[call].Station == station && calls[call].CanAlight)
            return call;
    return std::nullopt;
}

QString TSigns::SignOf(const QString& name) {
    using TEntry = std::pair<QString, QString>;
    if (const auto known = std::ranges::find(signs_, name, &TEntry::second); known != signs_.end())
        return known->first;
    // The clients know the ordinary train by its full name.
    QString sign = name == kOrdinaryKind ? name : name.left(1);
    while (std::ranges::find(signs_, sign, &TEntry::first) != signs_.end())
        sign = sign.size() < name.size() ? name.left(sign.size() + 1) : sign + "＊";
    return signs_.emplace_back(sign, name).first;
}

} // namespace norvel::localserver
