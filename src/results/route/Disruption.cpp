#include "results/route/Disruption.h"

#include "stations/queries/LinkQueries.h"

#include <QSet>

namespace norvel {
namespace {

constexpr int kRuleLength = 62;

QStringList ReportLines(const TTrafficInfoDetail& report) {
    QStringList lines;
    if (!report.InfoDetailList)
        return lines;
    for (const auto& [stamp, text] : *report.InfoDetailList) {
        lines << QString("%1/%2/%3 %4:%5 %6")
                     .arg(stamp.left(4), stamp.mid(4, 2), stamp.mid(6, 2), stamp.mid(8, 2), stamp.mid(10, 2),
                          report.LineName)
              << text;
    }
    return lines;
}

} // namespace

bool HasDisruption(const TRoute& route, const TLine& leg) {
    return route.ShowTrafficInfo && leg.TrafficInfo && !leg.TrafficInfo->isEmpty();
}

QStringList DisruptionLines(const TDatabase& database, const TRoute& route, const TLine& leg) {
    QStringList lines;
    if (!route.TrafficInfoNotice || !leg.TrafficInfo)
        return lines;

    QSet<QString> handled;
    std::optional<QString> lastCompany;
    for (const TTrafficInfoList& reports : *route.TrafficInfoNotice) {
        for (const QString& id : *leg.TrafficInfo) {
            if (handled.contains(id))
                continue;
            for (const TTrafficInfoDetail& report : reports) {
                if (report.Id != id)
                    continue;
                if (lastCompany != reports.Company) {
                    if (lastCompany)
                        lines << QString();
                    lines << GetOperatorInfoText(database, reports.Company).split("\\n") << QString(kRuleLength, '-');
                    lastCompany = reports.Company;
                }
                handled.insert(id);
                lines << ReportLines(report);
            }
        }
    }
    return lines;
}

QStringList LinesToAvoid(const TLine& leg) {
    QStringList codes;
    if (!leg.BlockLineCodeList)
        return codes;
    for (const TBlockLineCode& line : *leg.BlockLineCodeList) {
        if (line.FieldFlag)
            codes << line.Code;
    }
    return codes;
}

} // namespace norvel
