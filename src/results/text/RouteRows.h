#pragma once

#include "foundation/model/TrainDoc.h"
#include "results/ResultContext.h"

#include <vector>

// The lines of a route's heading and items files. Everything here throws TError for a route that lacks something.

namespace norvel {

/// The 14 values of a route's summary line, without their quotes.
QStringList RouteSummaryFields(const TTrainDoc& document, int routeIndex, bool passMode);

/// A field that is written bare unless a blank, a comma or a quote in it would shift the fields after it.
QString BareField(const QString& value);

enum class TRouteRowKind { Start, Transfer, Through, PassBoundary, Arrival, Leg };

/// One row of an items file. The fields are as written, quotes included, and stand in the order of the file.
struct TRouteRow {
    TRouteRowKind Kind = TRouteRowKind::Leg;
    int Leg = 0;        ///< the leg that the row shows or comes before; the last one for the arrival
    int PassEntry = -1; ///< of a PassBoundary: its index in the leg's commuter section

    QString ArrivalTime;   ///< at a change
    QString EndTime;       ///< at the start and the goal
    QString DepartureTime; ///< at a change
    QString Symbol;        ///< the kind of station, or the picture of the means
    QString Name;
    QString RideTime;
    QString PassPicture;
    QString Fare;
    QString Destination;
    QString BandPicture;
    QString Charge;
    QString ColorAbove;
    QString ColorBelow;
    QString Icon;

    /// The 14 fields joined by commas.
    QString ToLine() const;
};

/// The station and leg rows of a route, from its start to its arrival.
std::vector<TRouteRow> BuildRouteRows(const TResultContext& context, const TRoute& route, bool passMode);

} // namespace norvel
