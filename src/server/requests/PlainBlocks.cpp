#include "server/requests/PlainBlocks.h"

#include "foundation/text/CommaText.h"
#include "platform/Error.h"

#include <optional>

namespace norvel {
namespace {

/// The lines between the marker at `at` and the next `endMarker`, to which `at` then moves.
std::optional<QStringList> TakeBlock(const QStringList& lines, qsizetype& at, const QString& endMarker) {
    for (qsizetype end = at + 1; end < lines.size(); ++end) {
        if (lines[end].compare(endMarker, Qt::CaseInsensitive) == 0) {
            const qsizetype first = std::exchange(at, end) + 1;
            return lines.mid(first, end - first);
        }
    }
    return std::nullopt;
}

} // namespace

TPlainBlocks ReadPlainBlocks(const QStringList& lines) {
    TPlainBlocks blocks;
    QStringList headLines;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (lines[at] == "/HEAD") {
            const std::optional<QStringList> head = TakeBlock(lines, at, "/EOH");
            if (!head)
                throw TError("HEADが閉じていません");
            headLines += *head;
        } else if (lines[at] == "/DATA") {
            blocks.DataLines += TakeBlock(lines, at, "/EOD").value_or(QStringList());
        } else if (lines[at] == "/DAY") {
            if (const auto day = TakeBlock(lines, at, "/EODAY"))
                blocks.Days.push_back(ReadKeyValueLines(*day));
        }
    }
    blocks.Head = ReadKeyValueLines(headLines);
    return blocks;
}

THashString ReadKeyValueLines(const QStringList& lines) {
    THashString table;
    for (const QString& line : lines) {
        const TKeyValue entry = SplitKeyValue(line);
        table.Put(entry.Key, entry.Value);
    }
    return table;
}

} // namespace norvel
