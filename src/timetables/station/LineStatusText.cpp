#include "timetables/station/LineStatusText.h"

#include "stations/queries/LinkQueries.h"

namespace norvel {

QStringList LineStatusText(const TDatabase& database, const std::vector<JikoRecord>& records) {
    constexpr int kRuleLength = 24;
    QStringList lines;
    std::optional<QString> company;
    for (const JikoRecord& record : records) {
        for (const TJikoEntry& entry : record.Entries) {
            if (company != record.Company) {
                if (company)
                    lines << QString();
                lines << GetOperatorInfoText(database, record.Company).split("\\n") << QString(kRuleLength, '-');
                company = record.Company;
            }
            lines << QString("%1/%2/%3 %4:%5 %6")
                         .arg(entry.Year, entry.Month, entry.Day, entry.Hour, entry.Minute,
                              record.RouteLine.isEmpty() ? record.Line : record.RouteLine)
                  << entry.Text;
        }
    }
    return lines;
}

} // namespace norvel
