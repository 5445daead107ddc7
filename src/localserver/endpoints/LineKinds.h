#pragma once

#include "localserver/network/Network.h"

// How the replies name a line's means of transport and a train's kind.
namespace norvel::localserver {

/// The `railKind` of a line: what the clients call its means of transport.
inline constexpr char kBusRailKind[] = "バス";
QString RailKindOf(const TNetwork& network, const TNetLine& line);
/// A train's kind; a bus has none unless the feed names one.
QString KindOf(const TNetLine& line, const TCall& call);

} // namespace norvel::localserver
