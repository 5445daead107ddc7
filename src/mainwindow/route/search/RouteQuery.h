#pragma once

#include "foundation/settings/Settings.h"
#include "platform/Error.h"

#include <QDateTime>

#include <array>

namespace norvel {

class TClock;
class TStationData;

inline constexpr int kMaxVias = 4;

/// What one station input holds.
struct TRoutePlace {
    QString Name = {};
    QString Code = {};     ///< of a station or landmark; empty when only the name is known
    bool FreeName = false; ///< may be searched without a code, because a launch file says where it is

    bool operator==(const TRoutePlace&) const = default;
};

/// The inputs of a route search as a value.
struct TRouteQuery {
    TRoutePlace Board = {};
    TRoutePlace Leave = {};
    std::array<TRoutePlace, kMaxVias> Vias = {};
    bool AbsoluteTransfer = true; ///< change trains at the vias
    QDate Date = {};
    QTime Time = {};
    TTimeKind TimeKind = TTimeKind::Departure;

    /// The conditions, in the terms of the settings of the same names.
    int Priority = 0;
    int Express = 0;
    int Transfer = 1;
    QString Air = {};

    bool operator==(const TRouteQuery&) const = default;
};

/// The station inputs from top to bottom.
enum class TRouteField { Board, Leave, Via1, Via2, Via3, Via4 };

/// An input that the user has to correct.
class TInputError : public TError {
public:
    TInputError(const QString& message, std::optional<TRouteField> field) : TError(message), Field(field) {}

    std::optional<TRouteField> Field;
};

/// The query with the code of every place filled in. Throws TInputError.
TRouteQuery ValidateSearchInput(TRouteQuery query, const TStationData& stations);

/// Counts a validated query's stations, singly and as a set, for the lists of frequently used ones.
void CountRouteUse(const TRouteQuery& query, TStationData& stations, const TClock& clock);

/// Remembers a validated query's places for the next start.
TWriteResult SaveLastStations(const TRouteQuery& query, const TFolders& folders);

/// Puts the remembered places into the query.
void RestoreLastStations(TRouteQuery& query, const TFolders& folders);

} // namespace norvel
