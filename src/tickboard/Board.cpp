#include "tickboard/Board.h"

#include "foundation/text/Numbers.h"
#include "platform/Codec.h"

#include <QRegularExpression>

namespace norvel {
namespace {

constexpr char kAlarmPrefix[] = "◆";
constexpr char kFirstRowPrefix[] = ">>";
constexpr char kPlainPrefix[] = "  ";
constexpr int kPrefixBytes = 2;
constexpr char kDestinationSuffix[] = "行き";
constexpr int kDestinationSuffixBytes = 4;

QString PadToBytes(const QString& text, int bytes) {
    return text + QString(std::max(bytes - Cp932Length(text), 0), ' ');
}

struct TColumnWidths {
    int Kind = 0;
    int Destination = 0;
    int Note = 0;
};

TColumnWidths MeasureColumns(const TBoardFile& board, int now) {
    TColumnWidths widths;
    for (const TBoardDeparture& departure : board.Departures) {
        if (ServiceMinutes(departure) <= now)
            continue;
        widths.Kind = std::max(widths.Kind, Cp932Length(departure.Kind));
        widths.Destination = std::max(widths.Destination, Cp932Length(departure.Destination));
        widths.Note = std::max(widths.Note, Cp932Length(departure.TrainNote));
    }
    // Even when no train names a destination the column keeps the room of "行き".
    widths.Destination += kDestinationSuffixBytes;
    return widths;
}

QString RowText(const TBoardDeparture& departure, const QString& prefix, const TColumnWidths& widths) {
    const QString destination =
        departure.Destination.isEmpty() ? QString() : departure.Destination + kDestinationSuffix;
    QString text = prefix + PadLeftWithZeros(departure.Hour, 2) + ':' + PadLeftWithZeros(departure.Minute, 2) + "  " +
                   PadToBytes(departure.Kind, widths.Kind + 1) + ' ' + PadToBytes(destination, widths.Destination);
    if (widths.Note > 0)
        text += ' ' + PadToBytes(departure.TrainNote, widths.Note);
    return text;
}

int CharacterLength(const QString& text) {
    return !text.isEmpty() && text[0].isHighSurrogate() ? 2 : 1;
}

} // namespace

int ServiceMinutes(int hour, int minute) {
    return (hour < kServiceDayStartHour ? hour + 24 : hour) * 60 + minute;
}

int ServiceMinutes(const QString& time) {
    return ServiceMinutes(ParseIntOr(time.mid(0, 2), 0), ParseIntOr(time.mid(3, 2), 0));
}

int ServiceMinutes(const TBoardDeparture& departure) {
    return ServiceMinutes(departure.Hour, departure.Minute);
}

QString ClockText(int minutes) {
    const int ofDay = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    return PadLeftWithZeros(ofDay / 60, 2) + ':' + PadLeftWithZeros(ofDay % 60, 2);
}

TBoardRows ListUpData(const TBoardFile& board, int now, const std::function<bool(int)>& hasAlarm) {
    const TColumnWidths widths = MeasureColumns(board, now);
    TBoardRows rows;
    for (int index = 0; index < static_cast<int>(board.Departures.size()); ++index) {
        const TBoardDeparture& departure = board.Departures[index];
        if (ServiceMinutes(departure) <= now)
            continue;
        const QString prefix = hasAlarm(index) ? kAlarmPrefix : rows.Rows.empty() ? kFirstRowPrefix : kPlainPrefix;
        TBoardRow row{index, RowText(departure, prefix, widths)};
        rows.TextWidth = std::max(rows.TextWidth, Cp932Length(row.Text));
        rows.Rows.push_back(std::move(row));
    }
    return rows;
}

bool LastTrainHasLeft(const TBoardFile& board, int now) {
    return board.Departures.empty() || ServiceMinutes(board.Departures.back()) < now;
}

QString NextDepartureText(const TBoardRow& row) {
    static const QRegularExpression kBlanks(" +");
    static const QRegularExpression kOuterBlanks("^ +| +$");
    QString text = row.Text.startsWith(kAlarmPrefix) ? row.Text.mid(1) : row.Text.mid(kPrefixBytes);
    return text.remove(kOuterBlanks).replace(kBlanks, " ");
}

QString CountdownText(const QString& nextDeparture, int next, int now) {
    const int wait = std::max(next - now, 0);
    const int hours = wait / 60;
    const QString minutes = QString::number(wait % 60);
    return nextDeparture + " あと" + (hours == 0 ? minutes : QString::number(hours) + "時間" + minutes) + "分です";
}

QString DropFirstCharacter(const QString& text) {
    return text.mid(CharacterLength(text));
}

QString RotateFirstCharacter(const QString& text) {
    const int length = CharacterLength(text);
    return text.mid(length) + text.left(length);
}

} // namespace norvel
