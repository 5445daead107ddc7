#include "foundation/calendar/Dates.h"
#include "localserver/endpoints/Endpoints.h"
#include "localserver/network/ServiceStatus.h"

namespace norvel::localserver {
namespace {

enum TFunction { AreasWithReports = 11, ReportsOfLine = 20, ReportsOfAreas = 50 };

std::vector<const TNetLine*> ReportedLines(const TNetwork& network, const auto& wanted) {
    std::vector<const TNetLine*> lines;
    for (const TNetLine& line : network.Lines)
        if (!line.Reports.empty() && wanted(line))
            lines.push_back(&line);
    return lines;
}

void WriteReports(TReplyWriter& writer, const TContext& context, const TNetLine& line) {
    const auto info = writer.Block("/INFO", "/EOI");
    writer.Field("LINE", line.Name);
    writer.Field("R_LINE", line.Name);
    writer.Field("COMPANY", StatusAreaOf(context.Network, line).Group);
    writer.Field("RAIL_COMPANY", context.Network.Operators[line.Operator].Name);
    for (const TIssuedReport& report : ReportsOf(line, context.Now)) {
        const QString time = report.Moment.toString("HHmm");
        writer.Field("R_ID", QString::number(line.Code) + time);
        writer.Field("DATE", FormatDate(report.Moment.date()));
        writer.Field("TIME", time);
        const auto text = writer.Block("/TEXT", "/EOT");
        writer.Text(report.Text);
    }
}

TReply AnswerForLine(const TContext& context, const QString& name) {
    const auto lines = ReportedLines(context.Network, [&](const TNetLine& line) { return line.Name == name; });
    TReplyWriter writer;
    writer.Head(context.Now, {{"NUMBER", int(lines.size())}});
    {
        const auto data = writer.Block("/DATA", "/EOD");
        writer.Field("NUMBER", int(lines.size()));
    }
    for (const TNetLine* line : lines)
        WriteReports(writer, context, *line);
    return writer.Reply();
}

TReply AnswerForAreas(const TContext& context, const QStringList& codes, bool withReports) {
    std::vector<std::pair<const TStatusArea*, std::vector<const TNetLine*>>> areas;
    for (const TStatusArea& area : StatusAreas()) {
        const auto inArea = [&](const TNetLine& line) { return StatusAreaOf(context.Network, line).Code == area.Code; };
        if (codes.contains(QString::number(area.Code)))
            areas.emplace_back(&area, ReportedLines(context.Network, inArea));
    }
    TReplyWriter writer;
    writer.Head(context.Now);
    {
        const auto data = writer.Block("/DATA", "/EOD");
        for (const auto& [area, lines] : areas)
            writer.Field(area->SettingsKey, lines.empty() ? 0 : 1);
    }
    for (const auto& [area, lines] : areas) {
        if (!withReports || lines.empty())
            continue;
        {
            const auto heading = writer.Block("/AREA", "/EOA");
            writer.Field("AREA", area->Code);
        }
        for (const TNetLine* line : lines)
            WriteReports(writer, context, *line);
    }
    return writer.Reply();
}

} // namespace

TReply AnswerLineStatus(const TContext& context, const TRequest& request) {
    const int function = request.Text("FC").toInt();
    if (function == ReportsOfLine)
        return AnswerForLine(context, request.Text("line"));
    if (function != AreasWithReports && function != ReportsOfAreas)
        request.Refuse("FC");
    return AnswerForAreas(context, request.Text("area").split('+'), function == ReportsOfAreas);
}

} // namespace norvel::localserver
