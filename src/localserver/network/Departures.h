#pragma once

#include "localserver/network/Network.h"

namespace norvel::localserver {

/// One line of a departure board.
struct TDeparture {
    int Time = 0; ///< within the service day: from 3:00 to 26:59
    const TPattern* Pattern = nullptr;
    const TTrip* Trip = nullptr;
    int Call = 0;

    /// The time to a station at which the vehicle calls later.
    int MinutesTo(int station) const;
};

/// What leaves at those calls on a date, in order of time.
std::vector<TDeparture> DeparturesOn(const TNetwork& network, const std::vector<TCallRef>& calls, QDate date);
/// The first later call of the pattern at which passengers can get off at `station`.
std::optional<int> LaterCallAt(const TNetwork& network, const TCallRef& from, int station);

/// Gives each name the shortest beginning that no other name has taken, in the order asked.
class TSigns {
public:
    QString SignOf(const QString& name);
    /// Sign and name.
    const std::vector<std::pair<QString, QString>>& All() const { return signs_; }

private:
    std::vector<std::pair<QString, QString>> signs_;
};

} // namespace norvel::localserver
