#include "results/timetable/BusTimetableToText.h"

#include "foundation/text/CommaText.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "results/print/PrnFile.h"
#include "results/timetable/TimetableToText.h"

namespace norvel {
namespace {

constexpr int kCellsPerHour = 60;
constexpr int kMidnight = 24;
constexpr char kEmptyCell[] = ",,";
constexpr char kBlack[] = "clBlack";
constexpr char kFiller[] = "　";

std::vector<const TWeek*> WeeksOf(const TBusDocument& reply, const QString& week) {
    std::vector<const TWeek*> weeks;
    for (const TWeek& block : reply.Weeks) {
        if (block.Id == week)
            weeks.push_back(&block);
    }
    return weeks;
}

QString SignLegend(const TBus& sign, TBusReplyKind kind) {
    if (kind != TBusReplyKind::Airport)
        return (sign.Nm.isEmpty() ? "注：" : sign.Nm + "印＝") + sign.Data + kFiller;
    if (sign.Nm.isEmpty())
        return "注：" + sign.Data + kFiller;
    if (sign.Nm == "注")
        return sign.Nm + "：" + sign.Data + kFiller;
    if (sign.Nm == "無印")
        return "無印＝" + sign.Data + kFiller;
    return sign.Nm + "印＝" + sign.Data + kFiller;
}

QString FareAndTime(const TBusDocument& reply) {
    const TInfo* info = reply.Bus && reply.Bus->Info ? &*reply.Bus->Info : nullptr;
    QString fare;
    QString time;
    if (info && !info->Tl1.isEmpty())
        fare = "\\" + QString(info->Tl1).replace(',', "，");
    if (info && (!info->Tm1.isEmpty() || !info->Tm2.isEmpty()))
        time = info->Tm1 + (info->Tm2.isEmpty() ? QString() : "～" + info->Tm2) + "分";
    return "料金：" + fare + kFiller + "所要時間：約" + time;
}

QString Legend(const TBusDocument& reply, TBusReplyKind kind) {
    QStringList items;
    for (const TBus& sign : reply.Signs)
        items << kBlack << SignLegend(sign, kind);
    if (reply.Signs.IsEmpty())
        items << kBlack << kFiller;
    const QString officeEnd = kind == TBusReplyKind::Airport ? kFiller : "";
    for (const TBus& office : reply.Ofcs)
        items << kBlack << "管轄営業所：" + office.Nm + kFiller + office.Tel + officeEnd;
    if (reply.Ofcs.IsEmpty())
        items << kBlack << kFiller;
    if (kind == TBusReplyKind::Airport)
        items << kBlack << FareAndTime(reply);
    return JoinListItems(items);
}

int MostDeparturesPerHour(const std::vector<const TWeek*>& weeks) {
    int most = 0;
    for (const TWeek* week : weeks) {
        for (const TBusTime& hour : week->Times)
            most = std::max(most, hour.Mins.GetCount());
    }
    return most;
}

bool IsShownSign(const TBus& sign, TBusReplyKind kind) {
    return kind != TBusReplyKind::Airport || (sign.Nm != "無印" && sign.Nm != "注");
}

QString SignText(const TBusDocument& reply, const TBusMin& departure, TBusReplyKind kind, int width) {
    QString text;
    for (const QString& id : departure.Ids) {
        if (const TBus* sign = reply.FindSign(id); sign && IsShownSign(*sign, kind))
            text += sign->Nm;
    }
    while (text.size() < width)
        text += kFiller;
    return text;
}

QString HourLine(const QString& hour, QStringList cells) {
    while (cells.size() < kCellsPerHour)
        cells << kEmptyCell;
    return hour + ',' + JoinQuotedFields(cells);
}

QStringList GridLines(const TBusDocument& reply, const TWeek& week, TBusReplyKind kind) {
    int width = 0;
    for (const TBusTime& hour : week.Times) {
        for (const TBusMin& departure : hour.Mins)
            width = std::max(width, static_cast<int>(departure.Ids.size()));
    }
    QStringList lines;
    for (int row = 0; row < week.Times.GetCount(); ++row) {
        const TBusTime& hour = week.Times[row];
        QStringList cells;
        for (const TBusMin& departure : hour.Mins)
            cells << JoinListItems({"0", SignText(reply, departure, kind, width), departure.M});
        lines << HourLine(OnOneLine(hour.H), cells);
        if (row + 1 == week.Times.GetCount())
            break;
        const int next = RequireInt(week.Times[row + 1].H);
        for (int missing = RequireInt(hour.H) + 1; missing < (next == 0 ? kMidnight : next); ++missing)
            lines << HourLine(QString::number(missing).rightJustified(2, '0'), {});
    }
    return lines;
}

void WriteLines(const TFolders& folders, const QString& fileName, const QStringList& lines) {
    RequireWritten(WriteTextLines(folders.InUserData(fileName), lines), kTraindocError);
}

} // namespace

QString BusWeekText(const QString& week) {
    if (week == "1")
        return "平日";
    if (week == "2")
        return "土曜";
    if (week == "4")
        return "休日";
    return {};
}

TBusTimetableToText::TBusTimetableToText(TFolders folders, QString itemsFileName, const TTrainDoc& document,
                                         QString headingFileName)
    : folders_(std::move(folders)), itemsFileName_(std::move(itemsFileName)), document_(document),
      headingFileName_(std::move(headingFileName)) {}

const TBusDocument& TBusTimetableToText::Reply(TBusReplyKind kind) const {
    if (kind == TBusReplyKind::Airport) {
        if (!document_.BusInfo2)
            throw TError(kTraindocError);
        return *document_.BusInfo2;
    }
    if (!document_.BusInfo)
        throw TError(kTraindocError);
    return *document_.BusInfo;
}

void TBusTimetableToText::WriteHeader(const QString& week, TBusReplyKind kind, const QString& destination,
                                      const QString& stopName) const {
    QString line;
    try {
        const TBusDocument& reply = Reply(kind);
        const QString day = BusWeekText(week);
        QString title;
        QString direction;
        if (kind == TBusReplyKind::Airport) {
            title = stopName + ' ' + day;
            direction = destination.isEmpty() ? QString() : destination + "行き";
        } else {
            title = reply.Bus->Nm + ' ' + day;
            direction = document_.BusInfo->Sec->Nm;
        }
        line = JoinQuotedFields(
                   {OnOneLine(title), OnOneLine(reply.Date->Data), OnOneLine(direction), Legend(reply, kind)}) +
               ',' + QString::number(MostDeparturesPerHour(WeeksOf(reply, week)));
    } catch (const TError&) {
        throw TError(kTraindocError);
    }
    WriteLines(folders_, headingFileName_, {line});
}

void TBusTimetableToText::WriteGrid(const QString& week, TBusReplyKind kind) const {
    QStringList lines;
    try {
        const TBusDocument& reply = Reply(kind);
        for (const TWeek* block : WeeksOf(reply, week))
            lines << GridLines(reply, *block, kind);
    } catch (const TError&) {
        throw TError(kTraindocError);
    }
    WriteLines(folders_, itemsFileName_, lines);
}

} // namespace norvel
