#pragma once

#include "foundation/model/Route.h"

#include <QDate>

// Texts about a route that several of its presentations show. All throw TError on missing or malformed values.

namespace norvel {

inline constexpr char kShortTransferNotice[] = "※乗換時間が標準より短く設定されていますのでご注意ください。";

/// The names of the search's via stations.
QStringList ViaNames(const TCondition& condition);

/// "2009年05月15日".
QString LongDateText(const TDate& date);

/// "07:05".
QString TimeText(const TTime& time);
/// "1時間05分", or "45分" below one hour.
QString TravelTimeText(const TTime& duration);
/// The time on board of a leg: "1時間5分", or "5分" below one hour.
QString RideTimeText(const TLine& leg);
/// "1,230".
QString MoneyText(const QString& amount);

/// The fare to show: in pass mode the one without the commuter part, when the route has such a fare. Empty where the
/// route has no fare in yen, as where a ride's fare is in another currency.
QString ShownFare(const TRoute& route, bool passMode);
/// The same as "1,230", and empty where the route has no fare in yen.
QString ShownFareText(const TRoute& route, bool passMode);
/// The same with its unit, "1,230円", and empty where the route has no fare in yen.
QString ShownFareYen(const TRoute& route, bool passMode);
/// Whether the route is a suggested sub-route with guide texts.
bool IsSubRoute(const TRoute& route);
/// The warning that the route costs more with the commuter pass than without; otherwise empty.
QString PassNotice(const TRoute& route);
/// Whether some change was searched with less than its standard time. Never throws.
bool HasShortTransferTime(const TRoute& route);

/// "移動約5分 待ち約12分" for the change before the leg `index`; empty when the leg has no real transfer time.
QString FormatTransferTimes(const TLineList& legs, int index);

/// The day of a reply's date; invalid when it is missing or incomplete. Never throws.
QDate ToQDate(const TOptional<TDate>& date);
/// "（6月11日）": the date beside a time where a route's day changes.
QString DateChangeNote(const QDate& date);

} // namespace norvel
