#include "tickboard/BoardCommand.h"

#include "results/timetable/BoardFile.h"

namespace norvel {

std::optional<TTickerStart> ParseTickerCommandLine(const QStringList& arguments) {
    TTickerStart start;
    const qsizetype count = arguments.size();
    if (count <= 1) {
        start.BackgroundStart = arguments.value(0) == "-b";
        return start;
    }
    if (count < 4 || count > 8)
        return std::nullopt;
    start.BoardFileName = arguments[0];
    start.Board = {arguments[1], arguments[2], arguments[3]};
    if (count >= 5) {
        start.ProxyGiven = true;
        start.ProxyHost = arguments.value(4);
        start.ProxyPort = arguments.value(5);
        start.ProxyUser = arguments.value(6);
        start.ProxyPassword = arguments.value(7);
    }
    return start;
}

TProxy CommandLineProxy(const TTickerStart& start, const TSettings& settings) {
    return {true, start.ProxyHost, start.ProxyPort.isEmpty() ? QString("0") : start.ProxyPort,
            start.ProxyUser.isEmpty() ? settings.User : start.ProxyUser,
            start.ProxyPassword.isEmpty() ? settings.Password : start.ProxyPassword};
}

TBoardMessage ParseBoardMessage(quint32 wParam) {
    const QString digits = QString::number(wParam);
    TBoardMessage message;
    message.FileDigit = digits.left(1).toInt();
    if (digits.size() != 10)
        return message;
    bool stationOk = false;
    bool lineOk = false;
    const int station = digits.mid(1, 4).toInt(&stationOk);
    const int line = digits.mid(5, 3).toInt(&lineOk);
    if (stationOk && lineOk)
        message.Board.StationKey = QString::number(station) + '-' + QString::number(line);
    message.Board.DirectionCode = digits.mid(8, 1);
    message.Board.DayType = digits.mid(9, 1);
    message.ValidDay = message.Board.DayType == "0" || message.Board.DayType == "1" || message.Board.DayType == "2";
    return message;
}

QString BoardFileOfDigit(int digit) {
    return digit == 2 ? kWindowBoardFile : kMainBoardFile;
}

void ApplyBoardText(const QString& text, TBoardKey& board) {
    const qsizetype first = text.indexOf(' ');
    if (first < 0)
        return;
    board.StationKey = text.left(first);
    const qsizetype second = text.indexOf(' ', first + 1);
    if (second < 0)
        return;
    board.DirectionCode = text.mid(first + 1, second - first - 1);
    board.DayType = text.mid(second + 1);
}

} // namespace norvel
