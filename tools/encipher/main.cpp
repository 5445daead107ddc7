// Turns a readable UTF-8 data file into the enciphered form that the programs read.

#include "foundation/text/CommaText.h"
#include "foundation/text/Xango.h"
#include "platform/Codec.h"
#include "platform/Files.h"

#include <cstdio>

using namespace norvel;

namespace {

/// Cuts the text and not its bytes, because "[" and "]" also occur as halves of characters such as "ー".
QString EncipherIniLine(const QString& line) {
    if (line.startsWith('['))
        return '[' + Txango::Encipher(line.mid(1).chopped(1)) + ']';
    const TKeyValue entry = SplitKeyValue(line, "=");
    return entry.Key.isEmpty() ? QString() : Txango::Encipher(entry.Key) + '=' + Txango::Encipher(entry.Value);
}

int Fail(const QString& message) {
    std::fprintf(stderr, "norvel-encipher: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return Fail("usage: norvel-encipher SOURCE TARGET");
    const QString source = QString::fromUtf8(argv[1]);
    const QString target = QString::fromUtf8(argv[2]);
    const std::optional<QByteArray> bytes = ReadFileBytes(source);
    if (!bytes)
        return Fail("cannot read " + source);

    // An INI file keeps its punctuation, so that it stays one.
    const bool isIni = source.endsWith(".ini");
    QStringList lines;
    for (const QByteArray& rawLine : SplitLines(*bytes)) {
        const QString line = QString::fromUtf8(rawLine);
        if (!CanEncodeCp932(line))
            return Fail(source + ": not in code page 932: " + line);
        lines << (isIni ? EncipherIniLine(line) : Txango::Encipher(line));
    }
    return WriteTextLines(target, lines) ? 0 : Fail("cannot write " + target);
}
