#include "results/html/HtmlText.h"
#include "results/html/MakeHtml.h"

namespace norvel {
namespace {

constexpr char kTemplate[] = "print/history_template.txt";
constexpr int kHeadingFields = 4;

/// The values of an entry's line in the print file.
enum TField { Date = 1, BoardTime, LeaveTime, Route, Fare1, Note1, Distance, Way, Fare2, Note2, Fare3, Note3 };

QString TableRow(const QStringList& values) {
    const auto at = [&](TField field) {
        const QString value = values.value(field);
        return value.isEmpty() ? QString("　") : value.toHtmlEscaped();
    };
    const auto cell = [](const QString& attributes, const QString& html) {
        return "<td " + attributes + '>' + html + "</td>" + kCrLf;
    };
    QString row = QString("<tr>") + kCrLf;
    row += cell(R"(class="yymmdd")", at(Date) + "<BR>" + at(BoardTime) + '-' + at(LeaveTime));
    row += cell(R"(class="route" )", at(Route));
    row += cell(R"(class="note" )", at(Distance) + "Km");
    row += cell(R"(class="note"  )", at(Way));
    for (const auto& [fare, note] : {std::pair(Fare1, Note1), {Fare2, Note2}, {Fare3, Note3}})
        row += cell(R"(class="fare"  )", at(fare)) + cell(R"(class="note"  )", at(note));
    return row + "</tr>";
}

} // namespace

TWriteResult Pmakehtml::MakeExpenseReportHtml(const QString& printFile, const QString& outputFile) const {
    const std::optional<QString> frame = LoadTemplate(folders_.InProgram(kTemplate));
    const std::optional<TPrintRows> rows = ReadPrintFile(printFile, kHeadingFields);
    if (!frame)
        return UnreadableSource(folders_.InProgram(kTemplate));
    if (!rows)
        return UnreadableSource(printFile);
    QString body;
    for (const QStringList& values : rows->Data) {
        if (!values.isEmpty())
            body += TableRow(values);
    }
    const TPlaceholders values{{"%YYYYMMDD", rows->Heading[0].toHtmlEscaped()},
                               {"%SUM_DAYS", rows->Heading[1].toHtmlEscaped()},
                               {"%SUM_COUNT", rows->Heading[2].toHtmlEscaped()},
                               {"%SUM_AMOUNT", rows->Heading[3].toHtmlEscaped()},
                               {"%HISTORY_BODY", body}};
    return WriteHtmlFile(outputFile, FillTemplate(*frame, values) + kCrLf);
}

} // namespace norvel
