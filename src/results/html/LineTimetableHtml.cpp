// The page of a stop list: stations by trains, cut to fit the paper.

#include "results/html/MakeHtml.h"

namespace norvel {
namespace {

constexpr int kStationsPerPage = 20;
constexpr int kTrainsPerTable = 11;

enum THeadingField { kTitle, kTemplate = 3, kDate };
enum TDataLine { kStatusLine, kKindLine, kDestinationLine, kFirstStationLine };

QString ClassOfStatus(const QString& status) {
    if (status == "2")
        return "class=\"current\"";
    return status == "0" ? "class=\"non_target_font\"" : "";
}

QString MakeLineTimetableTable(const QList<QStringList>& lines, int firstStation, int firstTrain) {
    const QStringList& statuses = lines[kStatusLine];
    const int endTrain = std::min<int>(firstTrain + kTrainsPerTable, statuses.size());
    const auto rowHead = [](const QStringList& line) -> QString {
        return "<tr>\r\n<td class=\"of\">" + EscapeHtml(line.value(0)) + "</td>\r\n";
    };
    QString html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" bgcolor=\"#ffffff\" "
                   "bordercolor=\"#000000\">\r\n";
    for (const int line : {kKindLine, kDestinationLine}) {
        html += rowHead(lines[line]);
        for (int train = firstTrain; train < endTrain; ++train)
            html += QString("<td><div class=\"of%1\">").arg(line) + EscapeHtml(lines[line].value(train)) +
                    "</div></td>\r\n";
        html += "</tr>\r\n";
    }
    for (const QStringList& station : lines.mid(firstStation, kStationsPerPage)) {
        html += rowHead(station);
        for (int train = firstTrain; train < endTrain; ++train) {
            const QString time = station.value(train);
            html += "<td " + ClassOfStatus(statuses[train]) + "><div>" +
                    (time.isEmpty() ? "&nbsp;" : EscapeHtml(time)) + "</div></td>\r\n";
        }
        html += "</tr>\r\n";
    }
    return html + "</table><BR>\r\n";
}

} // namespace

TWriteResult Pmakehtml::MakeLineTimetableHtml(const QString& printFile, const QString& outputFile) const {
    const std::optional<TPrintRows> rows = ReadPrintFile(printFile, kDate + 1);
    if (!rows || rows->Data.size() <= kFirstStationLine)
        return UnreadableSource(printFile);
    QString tables;
    for (int station = kFirstStationLine; station < rows->Data.size(); station += kStationsPerPage) {
        if (station > kFirstStationLine)
            tables += "<div style=\"page-break-after: always;\">&nbsp;</div>\r\n";
        for (int train = 1; train < rows->Data[kStatusLine].size(); train += kTrainsPerTable)
            tables += MakeLineTimetableTable(rows->Data, station, train);
    }
    const QString title = rows->Heading[kTitle] + '(' + QString(rows->Heading[kDate]).replace('-', '/') + ')';
    return WritePage(rows->Heading[kTemplate], "%TRAININFO_BODY",
                     {{"%TITLE", EscapeHtml(title)}, {"%TRAININFO_BODY", tables}}, outputFile);
}

} // namespace norvel
