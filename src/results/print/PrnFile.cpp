#include "results/print/PrnFile.h"

#include "foundation/text/Color.h"
#include "foundation/text/CommaText.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace norvel {
namespace {

constexpr int kLegendStep = 2;
constexpr int kShortCellStep = 3;
constexpr int kLongCellStep = 4;
constexpr int kFieldsBeforeMap = 14;
constexpr int kMapFields = 2;

QString InUserData(const TFolders& folders, const QString& file) {
    return QDir::isAbsolutePath(file) ? file : folders.InUserData(file);
}

int HeadingFieldCount(TPrnKind kind) {
    switch (kind) {
    case TPrnKind::Route:
        return 14;
    case TPrnKind::Bus:
        return 5;
    case TPrnKind::Air:
        return 6;
    default:
        return 4;
    }
}

QString WithoutUnit(QString text) {
    text.chop(1);
    return text;
}

QStringList RouteHeading(const QStringList& fields, const QString& viaSeparator) {
    constexpr int kStationLabel = 5; // "【乗車駅】"
    constexpr int kViaLabel = 12;    // "【経由駅】" and its filler
    QString vias = fields[6].mid(kViaLabel);
    for (const QString& via : fields.mid(7, 3)) {
        if (!via.isEmpty())
            vias += viaSeparator + via;
    }
    const QString& date = fields[0];
    return QStringList{date.left(4) + date.mid(5, 2) + date.mid(8, 2),
                       WithoutUnit(QString(fields[1]).replace("時間", " ")),
                       WithoutUnit(fields[2]),
                       WithoutUnit(fields[3]),
                       fields[4].mid(kStationLabel),
                       fields[5].mid(kStationLabel),
                       vias} +
           fields.mid(11, 3);
}

QStringList HeadingRow(TPrnKind kind, QStringList fields, const TPrnOptions& options) {
    if (kind == TPrnKind::Route)
        return RouteHeading(fields, options.ViaSeparator);
    if (kind != TPrnKind::Air) {
        QString& legend = fields[kind == TPrnKind::Bus ? 3 : 2];
        legend = FormatColorFields(kLegendStep, legend);
        if (kind == TPrnKind::CompactTimetable && options.HasFirstTrain)
            legend =
                WithoutUnit(legend) + (options.AtBusStop ? "　（時刻に下線があるのはこの停留所が始発のバスです。）,"
                                                         : "　（時刻に下線があるのは始発列車です。）,");
    }
    return kind == TPrnKind::CompactTimetable ? fields : fields.mid(0, HeadingFieldCount(kind));
}

QStringList DataRow(TPrnKind kind, QStringList fields, const TPrnOptions& options) {
    if (kind == TPrnKind::Route) {
        if (!options.PrintMap)
            return fields.mid(0, kFieldsBeforeMap) + fields.mid(kFieldsBeforeMap + kMapFields);
        return fields.replaceInStrings("Start 案内文", OnOneLine(options.StartGuidance), Qt::CaseInsensitive)
            .replaceInStrings("End 案内文", OnOneLine(options.GoalGuidance), Qt::CaseInsensitive);
    }
    if (kind != TPrnKind::Air) {
        for (int cell = 1; cell < fields.size(); ++cell)
            fields[cell] =
                FormatColorFields(kind == TPrnKind::FullTimetable ? kLongCellStep : kShortCellStep, fields[cell]);
    }
    return fields;
}

/// Each heading line is followed by its block of items, which a separator line ends.
std::optional<QStringList> PrnLines(TPrnKind kind, const QStringList& headings, const QStringList& items,
                                    const TPrnOptions& options) {
    QStringList lines;
    qsizetype next = 0;
    for (const QString& heading : headings) {
        const QStringList fields = SplitCommaText(heading);
        if (fields.size() == 1) {
            lines << QuoteField(fields[0]);
            continue;
        }
        if (fields.size() < HeadingFieldCount(kind) || (kind == TPrnKind::Route && next >= items.size()))
            return std::nullopt;
        lines << JoinQuotedFields(HeadingRow(kind, fields, options));
        while (next < items.size()) {
            const QStringList row = SplitCommaText(items[next++]);
            if (row.size() > 1)
                lines << JoinQuotedFields(DataRow(kind, row, options));
            else if (row.size() == 1 && next > 1)
                break;
        }
    }
    return lines.isEmpty() ? std::nullopt : std::optional(lines);
}

} // namespace

QString SiblingOfItemsFile(const TFolders& folders, const QString& itemsFile, const QString& extension) {
    const QFileInfo items(InUserData(folders, itemsFile));
    return items.path() + '/' + items.completeBaseName() + extension;
}

TWriteResult WritePrnFile(const TFolders& folders, TPrnKind kind, const QString& headingFile, const QString& itemsFile,
                          const TPrnOptions& options) {
    const std::optional<QStringList> headings = ReadTextLines(InUserData(folders, headingFile));
    const std::optional<QStringList> items = ReadTextLines(InUserData(folders, itemsFile));
    const std::optional<QStringList> lines =
        headings && items ? PrnLines(kind, *headings, *items, options) : std::nullopt;
    TWriteResult written = WriteTextLines(SiblingOfItemsFile(folders, itemsFile), lines.value_or(QStringList()));
    if (written && !lines)
        return TWriteFailure{InUserData(folders, headings ? itemsFile : headingFile), EILSEQ};
    return written;
}

QString FormatColorFields(int step, const QString& text) {
    const QStringList items = SplitCommaText(QString(text).replace(' ', "　"));
    QString result;
    for (int index = 0; index < items.size(); ++index) {
        if (index % step != 0 || items[index].isEmpty())
            result += items[index] + ',';
        else if (const std::optional<TColor> color = ParseColor(items[index]))
            result += ColorToHtml(*color) + ',';
        else
            break;
    }
    return result;
}

QString OnOneLine(QString text) {
    std::ranges::replace_if(
        text, [](QChar c) { return c < u' '; }, QChar(u' '));
    return text;
}

QString JoinListItems(const QStringList& items) {
    QStringList safe;
    for (const QString& item : items)
        safe << OnOneLine(item).replace(',', "，").replace('"', "”");
    return safe.join(',');
}

} // namespace norvel
