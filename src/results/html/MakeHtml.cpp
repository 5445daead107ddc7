#include "results/html/MakeHtml.h"

#include "foundation/tables/PrintTemplates.h"
#include "foundation/text/CommaText.h"
#include "foundation/text/TextLines.h"

#include <QUrl>

namespace norvel {

std::optional<Pmakehtml::TPrintRows> Pmakehtml::ReadPrintFile(const QString& path, int headingFields) {
    const QStringList lines = ReadLinesOrNone(path);
    TPrintRows rows{SplitCommaText(lines.value(0)), {}};
    if (rows.Heading.size() < headingFields)
        return std::nullopt;
    for (const QString& line : lines.mid(1))
        rows.Data << SplitCommaText(line);
    return rows;
}

TWriteResult Pmakehtml::WritePage(const QString& templatePath, const QString& bareTemplate, TPlaceholders values,
                                  const QString& outputFile) const {
    values["%CSS_PATH"] = QString::fromLatin1(QUrl::toPercentEncoding(folders_.Program + '/', "/"));
    const QString frame = LoadTemplate(ResolvePrintTemplate(folders_, templatePath)).value_or(bareTemplate);
    return WriteHtmlFile(outputFile, FillTemplate(frame, values));
}

} // namespace norvel
