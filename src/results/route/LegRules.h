#pragma once

#include "foundation/model/Route.h"
#include "foundation/places/Codes.h"
#include "results/ResultContext.h"

// The rules about legs that the pane, the text files and the transit detail share.

namespace norvel {

inline constexpr char kWalkName[] = "徒歩";
inline constexpr char kConnectingWalkName[] = "連絡徒歩";

inline bool IsWalk(const TLine& leg) {
    return leg.LineName == kWalkName;
}

/// A way to or from a place that is no station: by taxi, car, bicycle or on foot.
inline bool IsMove(const TLine& leg) {
    return leg.RailKind == u"移動";
}

/// A walk between two legs of its own fare group.
bool IsConnectingWalk(const TLineList& legs, int index);
/// Whether the traveller changes at the start of the leg, or walks on or boards after a walk; true for the first one.
bool StartsNewRide(const TLineList& legs, int index);
/// A ride, or a move with a fare.
bool CarriesFare(const TLine& leg);
/// Whether the fare band runs along the leg.
bool LegHasFareBand(const TLineList& legs, int index);

/// What the fare band does at the station between two legs.
enum class TStationBand {
    Through, ///< the fare section goes on
    Begins,  ///< the leg before is free
    Ends,    ///< the leg after is free
    Split,   ///< one fare section ends and the next begins
};
/// The band at the station before the leg `index`, which is not the first.
TStationBand GetStationBand(const TLineList& legs, int index, bool passMode);

/// Whether the commuter pass begins at the leg's departure station.
bool PassBeginsAtDeparture(const TLine& leg);
/// Whether the commuter pass ends at the leg's arrival station.
bool PassEndsAtArrival(const TLine& leg);
/// Whether the station before the leg `index`, which is not the first, belongs to the commuter pass.
bool IsPassStation(const TLineList& legs, int index);
/// Whether an entry of the leg's commuter section lies between its ends, and so needs a station row of its own.
bool IsInsideLeg(const TCommuterStation& boundary, const TLine& leg);

/// The picture of a rail kind other than a move.
QString RailKindPicture(const QString& railKind);
/// The picture of a leg's means of transport.
QString MeansPicture(const TFolders& folders, const TLine& leg);

/// "RRGGBB"; grey for a line without a colour.
QString LegColor(const TResultContext& context, const TLine& leg);
/// The name followed by "(kind)" when the leg has a kind.
QString WithKind(const QString& name, const TLine& leg);

} // namespace norvel
