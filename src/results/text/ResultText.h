#pragma once

#include "foundation/model/TrainDoc.h"
#include "foundation/settings/Settings.h"
#include "results/ResultContext.h"

#include <QDate>

// A route as readable text. Everything here throws TError for a route that lacks something.

namespace norvel {

inline constexpr char kResultTextFile[] = "NorikaeText.TXT";
inline constexpr char kTransitTextFile[] = "TransitInfoText.TXT";

/// What the text is for.
enum class TResultTextKind {
    View,
    Calendar,
    Transit, ///< with the intermediate stations that are expanded
};

/// What a text says beyond the result and its request.
struct TResultTextOptions {
    TTimeKind TimeKind = TTimeKind::Departure;
    bool PassMode = false;
    QString PassSection = {}; ///< the commuter pass that the search used
    QString HomePage = {};
    bool Reduce = false; ///< the setting `TextReduce`
};

QStringList BuildResultText(const TResultContext& context, const TTrainDoc& document, int routeIndex,
                            TResultTextKind kind, const TResultTextOptions& options);

/// The stations, times and lines alone, always reduced; dated as the text's legs are (see `LegLines`).
QStringList WriteRouteDigest(const TFolders& folders, const TRoute& route, bool passMode, const QDate& searchDate);

/// The product's name and address, with which the texts end.
QStringList SignatureLines(const QString& homePage);

} // namespace norvel
