#include "foundation/tables/ColorTables.h"

#include "foundation/text/CommaText.h"
#include "foundation/text/Numbers.h"
#include "foundation/text/TextLines.h"
#include "foundation/text/Tool.h"
#include "foundation/text/Xango.h"
#include "platform/Files.h"

#include <algorithm>

namespace norvel {

bool LoadKindColorTable(const TFolders& folders, TIntHashTable& table) {
    const std::optional<QByteArray> bytes = ReadFileBytes(folders.InProgram("norvelKindColor.ini"));
    if (!bytes)
        return false;
    // Read as bytes, since keys too may be in the raw form. Sections make no difference.
    for (const QByteArray& line : SplitLines(SplitByteOrderMark(*bytes).first)) {
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.startsWith(';'))
            continue;
        const QString value = DecipherFieldValue(line.mid(equals + 1).trimmed());
        const std::optional<unsigned> rgb = ParseHex(value);
        if (value.size() == 6 && rgb)
            table.Put(DecipherFieldValue(line.left(equals).trimmed()), RgbToColor(*rgb));
    }
    return true;
}

TTickerColors LoadTickerColors(const QString& folder, TTickerColors colors) {
    for (const QString& line : ReadLinesOrNone(ResolvePath(folder, "norvelColors.txt"))) {
        const TKeyValue entry = SplitKeyValue(line);
        if (entry.Key == "TickerFColor")
            TTool::TryTextToColor(entry.Value, colors.Text);
        if (entry.Key == "TickerBColor")
            TTool::TryTextToColor(entry.Value, colors.Background);
    }
    return colors;
}

std::vector<TTickerColors> LoadTickerColorList(const QString& folder) {
    std::vector<TTickerColors> schemes;
    for (const QString& line : ReadEncipheredLines(ResolvePath(folder, "TickerColors.txt"))) {
        const QStringList fields = line.split(u',');
        TTickerColors scheme{fields[0]};
        if (fields.size() == 3 && TTool::TryTextToColor(fields[1], scheme.Text) &&
            TTool::TryTextToColor(fields[2], scheme.Background) &&
            std::ranges::count(schemes, scheme.Name, &TTickerColors::Name) == 0) {
            schemes.push_back(scheme);
        }
    }
    return schemes;
}

} // namespace norvel
