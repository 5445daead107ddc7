// The pages of air timetables: one row per flight.

#include "foundation/tables/PrintTemplates.h"
#include "foundation/text/Numbers.h"
#include "results/html/MakeHtml.h"

namespace norvel {
namespace {

constexpr char kBareFlights[] = "<table>%AIRPLANE_TIMETABLE</table>";
constexpr int kFirstAnchorHour = 6;
constexpr int kLastAnchorHour = 22;
constexpr int kLatestHour = 47;

/// The fields of the heading and of a flight, counted from 0. An end of a flight is its airport, code and time.
enum THeadingField { kFrom, kTo, kDate, kValidFrom, kValidTo, kInquiryOffered, kTemplate, kSizeTemplate };
enum TFlightField { kName, kDeparture, kDepartureTime = 3, kArrival, kButton = 7, kInquiry };

TPlaceholders AirHeading(const QStringList& heading) {
    return {{"%FROM", EscapeHtml(heading[kFrom])},
            {"%TO", EscapeHtml(heading[kTo])},
            {"%DATE", EscapeHtml(heading[kDate])},
            {"%VALID_DATE", EscapeHtml(heading[kValidFrom] + "～" + heading[kValidTo])}};
}

QString Row(int index, const QStringList& cells) {
    QString html = QString("<TR align=center class=\"%1\">\r\n").arg(index % 2 == 0 ? "hourE" : "hourO");
    for (const QString& cell : cells)
        html += "<TD nowrap class=\"tm\">" + cell + "</TD>\r\n";
    return html + "</TR>\r\n";
}

QString NameText(const QStringList& flight) {
    return "<SPAN>" + EscapeHtml(flight.value(kName)) + "</SPAN>";
}

QString EndText(const QStringList& flight, int end) {
    return "<SPAN>" + EscapeHtml(flight.value(end)) + "<BR>" + EscapeHtml(flight.value(end + 2)) + "</SPAN>";
}

QString EndLink(const QStringList& flight, int end) {
    const QString path = flight.value(end + 1) + ',' + flight.value(end + 2).replace(':', '_') +
                         (end == kDeparture ? ",START" : ",REACH");
    return QString("<A HREF=\"") + kTimetableLinkPrefix + EscapeHtml(path) + "\"><font color=\"#000000\">" +
           EndText(flight, end) + "</font></A>";
}

QString InquiryLink(const QStringList& flight) {
    if (flight.value(kInquiry).isEmpty())
        return {};
    return "<A HREF=\"" + EscapeHtml(flight[kInquiry]) + "\" ><IMG SRC=\"" + EscapeHtml(flight[kButton]) +
           "\" BORDER=\"0\"></A>";
}

/// The anchors from `nextHour`, which moves on, to `lastHour`.
QString HourAnchors(int& nextHour, int lastHour) {
    QString html;
    for (; nextHour <= std::min(lastHour, kLatestHour); ++nextHour)
        html += QString("<A NAME=\"#%1_00\"></A>").arg(nextHour);
    return html;
}

} // namespace

TWriteResult Pmakehtml::MakeAirTimetableHtml(const QString& printFile, const QString& outputFile) const {
    const std::optional<TPrintRows> rows = ReadPrintFile(printFile, kTemplate + 1);
    if (!rows)
        return UnreadableSource(printFile);
    TPlaceholders values = AirHeading(rows->Heading);
    values["%PRINT_SIZE"] =
        LoadTemplate(ResolvePrintTemplate(folders_, rows->Heading.value(kSizeTemplate))).value_or(QString());
    QString& body = values["%AIRPLANE_TIMETABLE"];
    for (int index = 0; const QStringList& flight : rows->Data)
        body += Row(index++, {NameText(flight), EndText(flight, kDeparture), EndText(flight, kArrival)});
    return WritePage(rows->Heading[kTemplate], kBareFlights, values, outputFile);
}

TWriteResult Pmakehtml::MakeAirTimetableViewHtml(const QString& printFile, const QString& outputFile) const {
    const std::optional<TPrintRows> rows = ReadPrintFile(printFile, kTemplate + 1);
    if (!rows)
        return UnreadableSource(printFile);
    const bool inquiry = rows->Heading[kInquiryOffered] == "1";
    TPlaceholders values = AirHeading(rows->Heading);
    values["%VACANT_INQUIRY"] = inquiry ? "<TH>空席予約</TH>" : "";
    QString& body = values["%AIRPLANE_TIMETABLE"];
    int nextHour = kFirstAnchorHour;
    for (int index = 0; index < rows->Data.size(); ++index) {
        const QStringList& flight = rows->Data[index];
        // Anchors stand inside a cell and before its text, the only place where every viewer keeps them.
        QString anchors = HourAnchors(nextHour, ParseIntOr(flight.value(kDepartureTime).section(':', 0, 0), 0));
        if (index == rows->Data.size() - 1)
            anchors += HourAnchors(nextHour, kLastAnchorHour);
        QStringList cells{anchors + NameText(flight), EndLink(flight, kDeparture), EndLink(flight, kArrival)};
        if (inquiry)
            cells << InquiryLink(flight);
        body += Row(index, cells);
    }
    return WritePage(rows->Heading[kTemplate], kBareFlights, values, outputFile);
}

} // namespace norvel
