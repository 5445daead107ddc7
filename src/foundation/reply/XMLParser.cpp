#include "foundation/reply/XMLParser.h"

#include "foundation/reply/NorikaeResult.h"
#include "foundation/reply/References.h"
#include "foundation/text/Tool.h"

namespace norvel {
namespace {

constexpr QStringView kHeaderEnd = u"/EOH";

bool IsDeclaration(QStringView text) {
    return text.startsWith(u"<?") || text.startsWith(u"<!");
}

/// The element name in a tag written without its angle brackets.
QStringView NameOf(QStringView tag) {
    const qsizetype blank = tag.indexOf(' ');
    return blank < 0 ? tag : tag.first(blank);
}

/// The text before the first `mark`; all of it when there is none.
QStringView Before(QStringView text, QChar mark) {
    const qsizetype position = text.indexOf(mark);
    return position < 0 ? text : text.first(position);
}

/// Takes the next line off the front of a body; empty for something that is skipped.
QStringView TakeLine(QStringView& rest) {
    const auto take = [&rest](qsizetype length) {
        const QStringView taken = rest.first(length);
        rest = rest.sliced(length);
        return taken;
    };
    const auto skip = [&take](qsizetype length) { return take(length).first(0); };

    const qsizetype tagEnd = rest.indexOf('>') + 1;
    if (tagEnd == 0)
        return skip(rest.size());
    if (IsDeclaration(rest))
        return skip(tagEnd);

    const QStringView after = rest.sliced(tagEnd);
    const bool endTagFollows = after.startsWith(u"</");
    if (rest.startsWith(u"</") || (after.startsWith('<') && !endTagFollows))
        return take(tagEnd);
    if (endTagFollows && Before(after.sliced(2), '>') != NameOf(rest.first(tagEnd - 1).mid(1)))
        return skip(tagEnd);

    const qsizetype endTag = rest.indexOf('<', tagEnd);
    const qsizetype elementEnd = endTag < 0 ? 0 : rest.indexOf('>', endTag) + 1;
    return take(elementEnd == 0 ? tagEnd : elementEnd);
}

void ReadLine(QStringView line, TNorikaeResult& result) {
    if (!line.startsWith('<') || IsDeclaration(line))
        return;
    if (line.startsWith(u"</"))
        return result.EndElement(Before(line.sliced(2), '>'));

    if (line.contains(u"</")) {
        const QStringView tag = Before(line.sliced(1), '>');
        const QStringView text = Before(line.mid(tag.size() + 2), '<');
        result.TextElement(NameOf(tag), TAttributes(tag), DecodeReferences(text));
    } else if (!line.endsWith(u"/>")) {
        const QStringView tag = line.sliced(1).chopped(line.size() > 1 ? 1 : 0);
        result.StartElement(NameOf(tag), TAttributes(tag));
    }
}

/// A body is only split when something, as a rule the header, stands before its XML declaration.
bool NeedsSplitting(const QStringList& lines) {
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const qsizetype position = TTool::Trim(lines[index]).indexOf(u"<?xml");
        if (position >= 0)
            return index > 0 || position > 0;
    }
    return false;
}

QString JoinTrimmed(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += TTool::Trim(line);
    return text;
}

/// Calls `accept` with every line of the normalised body.
template <class TAccept>
void ForEachXmlLine(QString text, TAccept accept) {
    text.remove('\r').remove('\n');
    QStringView rest = text;
    if (const qsizetype headerEnd = rest.indexOf(kHeaderEnd); headerEnd >= 0)
        rest = rest.sliced(headerEnd + kHeaderEnd.size());
    while (!rest.isEmpty()) {
        if (const QStringView line = TakeLine(rest); !line.isEmpty())
            accept(line.toString());
    }
}

} // namespace

std::unique_ptr<TTrainDoc> TXMLParser::ParseRouteXml(const QStringList& lines, const QString& kind) {
    TNorikaeResult result;
    const auto read = [&result](const QString& line) { ReadLine(TTool::Trim(line), result); };
    if (kind != u"bus" && NeedsSplitting(lines)) {
        ForEachXmlLine(JoinTrimmed(lines), read);
    } else {
        for (const QString& line : lines)
            read(line);
    }
    return result.TakeResult();
}

void TXMLParser::SplitXmlLines(const QString& text, QStringList& lines) {
    ForEachXmlLine(text, [&lines](const QString& line) { lines << line; });
}

} // namespace norvel
