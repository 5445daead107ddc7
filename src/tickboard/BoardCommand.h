#pragma once

#include "foundation/settings/Settings.h"

#include <QStringList>

#include <optional>

// How a board reaches the ticker: its command line, and the messages of the route finder.

namespace norvel {

inline constexpr char kTickerStartError[] = "電光掲示板起動エラー";

/// A station, line and direction with a day kind, as the server's timetable request names them.
struct TBoardKey {
    QString StationKey; ///< "station number-line number", such as "149-0"
    QString DirectionCode;
    QString DayType; ///< "0" weekday, "1" Saturday, "2" Sunday or holiday

    bool operator==(const TBoardKey&) const = default;
};

/// What the command line asks for.
struct TTickerStart {
    bool BackgroundStart = false; ///< "-b"
    QString BoardFileName;        ///< empty without a board
    TBoardKey Board;
    bool ProxyGiven = false;
    QString ProxyHost;
    QString ProxyPort;
    QString ProxyUser; ///< only when a caller still hands them over
    QString ProxyPassword;

    bool HasBoard() const { return !BoardFileName.isEmpty(); }
};

/// Nothing for a count of arguments that makes no sense (2, 3 or more than 8).
std::optional<TTickerStart> ParseTickerCommandLine(const QStringList& arguments);

/// The proxy that the command line names. Its user and password are the settings' unless the caller handed them over.
TProxy CommandLineProxy(const TTickerStart& start, const TSettings& settings);

/// A board of WM_NORVEL_SHOWBOARD: the ten digits D SSSS LLL X W.
struct TBoardMessage {
    int FileDigit = 0; ///< 1 "tickr.txt", 2 "tickr2.txt"
    TBoardKey Board;   ///< empty fields where the digits do not convert
    bool ValidDay = false;
};

/// Reads the wParam, which travels as an unsigned 32-bit number.
TBoardMessage ParseBoardMessage(quint32 wParam);
QString BoardFileOfDigit(int digit);

/// The text of WM_COPYDATA: station key, blank, direction, blank, day type. Only the parts that are there change.
void ApplyBoardText(const QString& text, TBoardKey& board);

} // namespace norvel
