#include "foundation/text/TextLines.h"

#include "platform/Codec.h"
#include "platform/Files.h"

namespace norvel {

QStringList DecodeLines(const QByteArray& bytes) {
    QStringList lines;
    for (const QByteArray& line : SplitLines(bytes))
        lines << DecodeCp932(line);
    return lines;
}

QStringList ReadLinesOrNone(const QString& path) {
    return ReadTextLines(path).value_or(QStringList());
}

} // namespace norvel
