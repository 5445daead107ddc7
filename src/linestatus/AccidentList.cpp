#include "linestatus/AccidentList.h"

#include "foundation/text/CommaText.h"
#include "platform/Error.h"

#include <optional>

namespace norvel {
namespace {

/// The index of the marker, in any letter case, from `start` on; the number of lines when there is none.
qsizetype FindLine(const QStringList& lines, const QString& marker, qsizetype start) {
    while (start < lines.size() && lines[start].compare(marker, Qt::CaseInsensitive) != 0)
        ++start;
    return std::min(start, lines.size());
}

/// The fields of the lines from `first` to before `end`. An unclosed text runs to the end of the block.
TBlockFields ReadFields(const QStringList& lines, qsizetype first, qsizetype end) {
    TBlockFields fields;
    int textNumber = 0;
    for (qsizetype i = first; i < end; ++i) {
        if (lines[i] == "/TEXT") {
            const qsizetype textEnd = std::min(FindLine(lines, "/EOT", i + 1), end);
            QString text;
            while (++i < textEnd)
                text += lines[i] + "\r\n";
            fields["TEXT" + QString::number(textNumber++)] = text;
        } else if (lines[i].contains('\t')) {
            const auto [key, value] = SplitKeyValue(lines[i]);
            const bool numbered = key == "R_ID" || key == "DATE" || key == "TIME";
            fields[numbered ? key + QString::number(textNumber) : key] = value;
        }
    }
    return fields;
}

/// Reads a block that every reply has, and returns the index of its end marker.
qsizetype ReadRequiredBlock(const QStringList& lines, const QString& start, const QString& end, TBlockFields& fields) {
    const qsizetype first = FindLine(lines, start, 0);
    if (first == lines.size())
        throw TError("開始記号[" + start + "]がありません");
    const qsizetype last = FindLine(lines, end, first + 1);
    if (last == lines.size())
        throw TError("終了記号[" + end + "]がありません");
    fields = ReadFields(lines, first + 1, last);
    return last;
}

/// From the lines of one area; nothing when one of its blocks is unclosed.
std::optional<TAccidentArea> ReadArea(const QStringList& lines) {
    static const QHash<QString, QString> kEndMarkers{
        {"/HEAD", "/EOH"}, {"/DATA", "/EOD"}, {"/AREA", "/EOA"}, {"/INFO", "/EOI"}};
    TAccidentArea area;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!kEndMarkers.contains(lines[i]))
            continue;
        const qsizetype end = FindLine(lines, kEndMarkers[lines[i]], i + 1);
        if (end == lines.size())
            return std::nullopt;
        if (lines[i] == "/AREA")
            area.Fields = ReadFields(lines, i + 1, end);
        else if (lines[i] == "/INFO")
            area.Infos.push_back({ReadFields(lines, i + 1, end)});
        i = end;
    }
    return area;
}

} // namespace

TAccidentList TAccidentList::Parse(const QStringList& lines) {
    TAccidentList list;
    ReadRequiredBlock(lines, "/HEAD", "/EOH", list.Head);
    const qsizetype dataEnd = ReadRequiredBlock(lines, "/DATA", "/EOD", list.Data);
    for (qsizetype start = FindLine(lines, "/AREA", dataEnd + 1); start < lines.size();) {
        const qsizetype next = FindLine(lines, "/AREA", start + 1);
        const std::optional<TAccidentArea> area = ReadArea(lines.mid(start, next - start));
        if (area && !area->Fields["AREA"].isEmpty())
            list.Areas.insert(area->Fields["AREA"], *area);
        start = next;
    }
    return list;
}

} // namespace norvel
