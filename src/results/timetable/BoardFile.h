#pragma once

#include "foundation/model/TrainDoc.h"
#include "platform/Folders.h"

// Board files carry one timetable to the departure-board ticker. They lie in the user data folder, and every line
// is enciphered: the number of heading lines, the heading lines, then one line per departure.

namespace norvel {

inline constexpr char kMainBoardFile[] = "tickr.txt";    ///< of the main window's timetable page
inline constexpr char kWindowBoardFile[] = "tickr2.txt"; ///< of the station timetable window
inline constexpr char kTickerBoardFile[] = "tickr3.txt"; ///< of the ticker's own request

/// A train of a board.
struct TBoardDeparture {
    int Hour = 0; ///< 0 to 2 are the end of the service day
    int Minute = 0;
    QString Kind;
    QString Destination;
    QString TrainNote;

    bool operator==(const TBoardDeparture&) const = default;
};

/// The content of a board file.
struct TBoardFile {
    QString Revision; ///< "2009年3月14日現在"
    QString Station;  ///< with "駅", unless it is a bus stop
    QString Line;
    QString Direction;
    std::vector<TBoardDeparture> Departures;
    /// Lines of a damaged file that could not be read: its heading (the names are then empty) or a train.
    int DamagedLines = 0;
};

/// Writes a timetable of the document, with its signs spelt out. Throws TError.
void WriteTickerFile(const TFolders& folders, const QString& fileName, const TTrainDoc& document,
                     const TTimetable& timetable);

/// What a damaged file still holds: a heading that cannot be read leaves the names empty, and a train line that is
/// not whole is left out and counted. Nothing when the file cannot be read or holds neither heading nor train.
std::optional<TBoardFile> ReadTickerFile(const TFolders& folders, const QString& fileName);

} // namespace norvel
