#pragma once

#include "localserver/network/Network.h"

// How the replies name a line's means of transport and a train's kind.
namespace norvel::localserver {

/// The `railKind` of a line: what the clients call its means of transport.
inline constexpr char kBusRailKind[] = "バス";
inline constexpr char kShipRailKind[] = "船";
inline constexpr char kTramRailKind[] = "路面電車";
QString RailKindOf(const TNetwork& network, const TNetLine& line);
/// A train's kind as the feed names it; none where the feed names none, rather than a guess.
QString KindOf(const TNetLine& line, const TCall& call);

} // namespace norvel::localserver
