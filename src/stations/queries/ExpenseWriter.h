#pragma once

#include "stations/db/Database.h"

#include <array>

namespace norvel {

/// The way between a place and its station, which the expense memo keeps apart from the fare.
struct TAccessLeg {
    QString Text;
    qint64 Fare = 0;
};

/// One route of a result as the expense memo stores it. Its fares are without those of the access legs.
struct TExpenseRoute {
    QString DepartureTime; ///< "hhmm"
    QString ArrivalTime;
    QString Stations; ///< "A-B-C"
    QString FirstCode;
    QString LastCode;
    QString Distance;
    std::optional<qint64> Fare = 0; ///< nothing where the route has no fare in yen
    std::optional<qint64> PassFare = 0;
    TAccessLeg StartAccess;
    TAccessLeg GoalAccess;
};

/// All routes of a result, and the one that was travelled.
struct TExpenseRecord {
    QString Key;  ///< "yyyymmddhhnnss" of the reply
    QString Date; ///< of the journey, "yyyymmdd"
    std::array<QString, 4> ViaCodes{"0", "0", "0", "0"};
    std::vector<TExpenseRoute> Routes;
    int Chosen = 0;
    bool UsesPass = false;
    std::optional<qint64> ChosenFare = 0;
};

/// Adds the routes or, when they are there already, moves the mark to the chosen one. Gives the key under which they
/// are stored, which is a new one when another day's record has the same. Throws TError, having changed nothing.
QString WriteExpenseRecord(const TDatabase& database, const TExpenseRecord& record);

} // namespace norvel
