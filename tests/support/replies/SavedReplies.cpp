#include "support/replies/SavedReplies.h"

#include "foundation/reply/XMLParser.h"
#include "platform/Codec.h"
#include "platform/Files.h"
#include "support/Sandbox.h"

namespace norvel {

QByteArray SavedReplyBytes(const QString& name) {
    const QByteArray utf8 = ReadFileBytes(SourcePath("tests/fixtures/replies/" + name + ".txt")).value();
    return EncodeCp932(QString::fromUtf8(utf8).replace("\n", "\r\n"));
}

QStringList SavedReplyLines(const QString& name) {
    QStringList lines;
    for (const QByteArray& line : SplitLines(SavedReplyBytes(name)))
        lines << DecodeCp932(line);
    return lines;
}

TTrainDoc SavedResult(const QString& name, const QString& kind) {
    TTrainDoc document = Require(TXMLParser::ParseRouteXml(SavedReplyLines(name), kind).get());
    document.CopyTrafficInfoNoticeToRoutes();
    return document;
}

} // namespace norvel
