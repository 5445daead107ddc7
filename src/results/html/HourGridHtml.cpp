// The pages of station and bus timetables: one row per hour.

#include "foundation/text/Numbers.h"
#include "results/html/MakeHtml.h"

#include <QRegularExpression>

namespace norvel {
namespace {

constexpr char kBareGrid[] = "<table>%TIMETABLE_BODY</table>";
constexpr char kBareLegend[] = "<table><tr>%TIMETABLE_FOOTER</tr></table>";
constexpr char kBareBusLegend[] = "%SIGN %OFFICE_INFO";

/// The heading fields, counted from 0.
enum TStationField { kTitle, kRevision, kLegend, kStationTemplate = 4, kStationLegendTemplate };
enum TBusField { kBusStop, kUpdate, kDirection, kSigns, kBusTemplate = 5, kBusLegendTemplate };

/// A departure, with its texts as HTML.
struct TCell {
    QString Color;
    QString Sign;   ///< the compact layout's destination sign, the full layout's kind, or a bus's signs
    QString Minute; ///< underlined for a train that starts here
    QString Destination;
    QString LinkMinute;
};

TCell ReadCell(const QString& field) {
    const QStringList items = field.split(',');
    QString minute = EscapeHtml(items.value(2));
    const bool startsHere = minute.startsWith('U');
    minute.remove(0, startsHere ? 1 : 0);
    return {SafeHtmlColor(items.value(0)), EscapeHtml(items.value(1)), startsHere ? "<U>" + minute + "</U>" : minute,
            EscapeHtml(items.value(3)), PadLeftWithZeros(minute, 2)};
}

using TCellWriter = std::function<QString(const QString& hour, const TCell&)>;

QString CellsOf(const QStringList& row, const TCellWriter& write) {
    QString cells;
    for (const QString& field : row.mid(1)) {
        if (field.count(',') == field.size())
            break;
        cells += "<div class=\"tm\" nowrap>" + write(EscapeHtml(row[0]), ReadCell(field)) + "</div>\r\n";
    }
    return "<td align=\"left\" bgcolor=\"#ffffff\">\r\n" + (cells.isEmpty() ? "　<BR>　" : cells) +
           "</td>\r\n</tr>\r\n";
}

QString PrintedRows(const QList<QStringList>& rows, const char* hourAttributes, TNotation layout) {
    QString html;
    for (const QStringList& row : rows) {
        html += QString("<tr>\r\n<td ") + hourAttributes + "><b>" + EscapeHtml(row.value(0)) + "</b></td>\r\n";
        html += CellsOf(row, [layout](const QString&, const TCell& cell) -> QString {
            return "<font color=\"" + cell.Color + "\">" + cell.Sign + "<br>" + cell.Minute + "</font>" +
                   (layout == TNotation::Full ? "<br>" + cell.Destination : QString());
        });
    }
    return html;
}

QStringList WordsOf(const QString& title) {
    static const QRegularExpression kSpaces("[ 　]");
    return title.split(kSpaces, Qt::SkipEmptyParts);
}

/// The day kind is the title's last word.
QString HourClass(const QString& title) {
    if (title.endsWith("土曜"))
        return "hourS";
    return title.endsWith("休日") ? "hourH" : "hourW";
}

QString ScreenRows(const QList<QStringList>& rows, const QString& title, const TCellWriter& write) {
    QString html;
    for (const QStringList& row : rows) {
        const QString hour = row.value(0).isEmpty() ? QString() : PadLeftWithZeros(EscapeHtml(row[0]), 2);
        html += "<tr class=\"tbl\">\r\n<td nowrap class=\"hour " + HourClass(title) + "\" align=\"center\"><SPAN>" +
                hour + "</SPAN></td>\r\n" + CellsOf(row, write);
    }
    return html;
}

QString ScreenCell(const TCell& cell, TNotation layout) {
    return "<font color=\"" + cell.Color + "\"><SPAN>" + cell.Sign + "<br>" + cell.Minute +
           (layout == TNotation::Full ? "<br>" + cell.Destination : QString()) + "</SPAN></font>";
}

/// Puts each pair of colour and text into `pattern` as %1 and %2.
QString LegendPairs(const QStringList& items, const QString& pattern) {
    QString html;
    for (int at = 0; at + 1 < items.size(); at += 2)
        html += pattern.arg(SafeHtmlColor(items[at]), EscapeHtml(items[at + 1]));
    return html;
}

TPlaceholders StationHeading(const QStringList& heading) {
    return {{"%HEADER", KeepWordsWhole(EscapeHtml(heading[kTitle]))},
            {"%YYYYYMMDD", KeepWordsWhole(EscapeHtml(heading[kRevision]))},
            {"%HOUMEN", EscapeHtml(WordsOf(heading[kTitle]).value(2))},
            {"%TIMETABLE_FOOTER", {}}};
}

TPlaceholders BusHeading(const QStringList& heading) {
    constexpr int kOfficeItems = 3; // colour, text and what follows the final comma
    const QStringList items = heading[kSigns].split(',');
    const qsizetype signs = std::max<qsizetype>(0, items.size() - kOfficeItems);
    const QString pattern = "<FONT COLOR=\"%1\">%2</FONT>";
    // The fare is written with the code page's yen byte, which reads back as a backslash: a page shows the sign.
    const auto withYen = [](QString html) { return html.replace("料金：\\", "料金：&#165;"); };
    return {{"%BUS_STOP", KeepWordsWhole(EscapeHtml(heading[kBusStop]))},
            {"%UPDATE", KeepWordsWhole(EscapeHtml(heading[kUpdate]))},
            {"%DIRECTION", KeepWordsWhole(EscapeHtml(heading[kDirection]))},
            {"%SIGN", withYen(LegendPairs(items.mid(0, signs), pattern))},
            {"%OFFICE_INFO", withYen(LegendPairs(items.mid(signs), pattern))}};
}

} // namespace

TWriteResult Pmakehtml::MakeStationTimetableHtml(TNotation layout, const QString& printFile,
                                                 const QString& outputFile) const {
    const std::optional<TPrintRows> rows = ReadPrintFile(printFile, kStationTemplate + 1);
    if (!rows)
        return UnreadableSource(printFile);
    TPlaceholders values = StationHeading(rows->Heading);
    if (layout == TNotation::Compact) {
        values["%TIMETABLE_FOOTER"] = "<tr>\r\n<td colspan=\"2\">\r\n<div class=\"comment\">" +
                                      LegendPairs(rows->Heading[kLegend].split(','), "<font color=%1>\r\n%2</font>") +
                                      "</div></td></tr>";
    }
    values["%TIMETABLE_BODY"] = PrintedRows(rows->Data, R"(nowrap bgcolor="#fefeef" align="center")", layout);
    return WritePage(rows->Heading[kStationTemplate], kBareGrid, values, outputFile);
}

TWriteResult Pmakehtml::MakeStationTimetableViewHtml(TNotation layout, const QString& printFile,
                                                     const QString& legendFile, const QString& outputFile) const {
    const bool withLegend = layout == TNotation::Compact;
    const auto rows = ReadPrintFile(printFile, (withLegend ? kStationLegendTemplate : kStationTemplate) + 1);
    if (!rows)
        return UnreadableSource(printFile);
    TPlaceholders values = StationHeading(rows->Heading);
    if (withLegend) {
        TPlaceholders legend = values;
        legend["%TIMETABLE_FOOTER"] = "<td>\r\n<SPAN>\r\n" +
                                      LegendPairs(rows->Heading[kLegend].split(','), "<font color=%1>%2</font>\r\n") +
                                      "</SPAN>\r\n</td>";
        if (TWriteResult written = WritePage(rows->Heading[kStationLegendTemplate], kBareLegend, legend, legendFile);
            !written)
            return written;
    }
    values["%TIMETABLE_BODY"] =
        ScreenRows(rows->Data, rows->Heading[kTitle], [layout](const QString& hour, const TCell& cell) -> QString {
            return QString("<A HREF=\"") + kTimetableLinkPrefix + PadLeftWithZeros(hour, 2) + '_' + cell.LinkMinute +
                   "\">" + ScreenCell(cell, layout) + "</A>";
        });
    return WritePage(rows->Heading[kStationTemplate], kBareGrid, values, outputFile);
}

TWriteResult Pmakehtml::MakeBusTimetableHtml(const QString& printFile, const QString& outputFile) const {
    const std::optional<TPrintRows> rows = ReadPrintFile(printFile, kBusTemplate + 1);
    if (!rows)
        return UnreadableSource(printFile);
    TPlaceholders values = BusHeading(rows->Heading);
    values["%TIMETABLE_BODY"] =
        PrintedRows(rows->Data, R"(align="center" nowrap bgcolor="#fefeef")", TNotation::Compact);
    return WritePage(rows->Heading[kBusTemplate], kBareGrid, values, outputFile);
}

TWriteResult Pmakehtml::MakeBusTimetableViewHtml(const QString& printFile, const QString& legendFile,
                                                 const QString& outputFile) const {
    const std::optional<TPrintRows> rows = ReadPrintFile(printFile, kBusLegendTemplate + 1);
    if (!rows)
        return UnreadableSource(printFile);
    TPlaceholders values = BusHeading(rows->Heading);
    if (TWriteResult written = WritePage(rows->Heading[kBusLegendTemplate], kBareBusLegend, values, legendFile);
        !written)
        return written;
    values["%TIMETABLE_BODY"] = ScreenRows(rows->Data, rows->Heading[kBusStop], [](const QString&, const TCell& cell) {
        return ScreenCell(cell, TNotation::Compact);
    });
    return WritePage(rows->Heading[kBusTemplate], kBareGrid, values, outputFile);
}

} // namespace norvel
