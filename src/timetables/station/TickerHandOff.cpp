#include "timetables/station/TickerHandOff.h"

#include "foundation/startup/Companions.h"
#include "foundation/text/Numbers.h"
#include "results/timetable/DayKinds.h"

#include <QRegularExpression>

namespace norvel {

std::optional<qint64> BoardMessageNumber(const TBoardRequest& board) {
    static const QRegularExpression kCodes(QRegularExpression::anchoredPattern("([0-9]{1,4})-([0-9]{1,3}) ([0-9])"));
    const QRegularExpressionMatch codes = kCodes.match(board.Query.LineStationCode + ' ' + board.Query.DirectionCode);
    if (!codes.hasMatch())
        return std::nullopt;
    return ParseInt64(QString::number(static_cast<int>(board.Owner)) + PadLeftWithZeros(codes.captured(1), 4) +
                      PadLeftWithZeros(codes.captured(2), 3) + codes.captured(3) + DayKindCode(board.Day));
}

bool ShowBoardInTicker(const TFolders& folders, const TBoardRequest& board, const TProxy& proxy) {
    if (IsRunning(kTickboardProgram)) {
        const std::optional<qint64> number = BoardMessageNumber(board);
        return number && SendTo(kTickboardProgram, WM_NORVEL_SHOWBOARD, *number);
    }
    QStringList arguments{BoardFileOf(board.Owner), board.Query.LineStationCode, board.Query.DirectionCode,
                          DayKindCode(board.Day)};
    if (proxy.InUse && !proxy.Host.isEmpty())
        arguments << proxy.Host << proxy.Port;
    return StartSuiteProgram(folders, kTickboardProgram, arguments);
}

} // namespace norvel
