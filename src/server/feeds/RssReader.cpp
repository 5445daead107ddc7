#include "server/feeds/RssReader.h"

#include "foundation/text/Tool.h"
#include "platform/Codec.h"
#include "platform/Files.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace norvel {
namespace {

constexpr char kMissing[] = " ";
constexpr char kDublinCore[] = "http://purl.org/dc/elements/1.1/";
constexpr char kAtom03[] = "http://purl.org/atom/ns#";
constexpr int kDeepestNesting = 64;

QByteArray DeclarationOf(const QByteArray& feed) {
    return feed.left(feed.indexOf('>') + 1).toLower();
}

/// Shift-JIS goes through our own codec, which knows the vendor characters of code page 932.
QByteArray ToUtf8Feed(const QByteArray& feed) {
    static const QRegularExpression shiftJis("shift[-_]jis|sjis|windows-31j|cp932");
    const QByteArray declaration = DeclarationOf(feed);
    if (!declaration.startsWith("<?xml") || !QString::fromLatin1(declaration).contains(shiftJis))
        return feed;
    return DecodeCp932(feed.mid(declaration.size())).toUtf8();
}

QByteArray ToShiftJisFeed(const QByteArray& feed) {
    const QByteArray utf8 = "\"utf-8\"";
    const qsizetype at = DeclarationOf(feed).indexOf(utf8);
    if (at < 0)
        return feed;
    return EncodeCp932(QString::fromUtf8(QByteArray(feed).replace(at, utf8.size(), "\"Shift-JIS\"")));
}

/// The document tree is built and freed recursively, so a hostile depth would overflow the stack.
bool IsWellFormedAndShallow(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    for (int depth = 0; !reader.atEnd() && depth <= kDeepestNesting;) {
        reader.readNext();
        depth += reader.isStartElement() ? 1 : reader.isEndElement() ? -1 : 0;
    }
    return reader.atEnd() && !reader.hasError();
}

std::vector<QDomElement> Children(const QDomElement& parent, const QString& name) {
    std::vector<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.nodeName() == name)
            children.push_back(child);
    }
    return children;
}

/// The first child with this name, prefix included.
QDomElement Child(const QDomElement& parent, const QString& name) {
    const std::vector<QDomElement> children = Children(parent, name);
    return children.empty() ? QDomElement() : children.front();
}

QString TextOf(const QDomElement& element, const QString& fallback = kMissing) {
    return element.isNull() ? fallback : TTool::Trim(element.text());
}

QString DublinCoreText(const QDomElement& item, const QString& name) {
    const QDomElement prefixed = Child(item, "dc:" + name);
    return TextOf(prefixed.isNull() ? item.firstChildElement(name, kDublinCore) : prefixed);
}

/// "Mon, 12 Dec 2005 10:00:00 +0900"
QString NormalizeMailDate(const QString& text) {
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const QRegularExpression form(R"((\d{1,2})([A-Za-z]{3})(\d{4})(\d\d:\d\d))");
    if (text == kMissing)
        return text;
    const QRegularExpressionMatch match = form.match(QString(text).remove(u' '));
    if (!match.hasMatch())
        return {};
    const qsizetype index = months.indexOf(match.captured(2));
    const QString month = QString::number((index < 0 ? months.size() : index) + 1);
    return match.captured(3) + "/" + month + "/" + match.captured(1) + " " + match.captured(4);
}

/// "2005-12-12T10:00:00+09:00"
QString NormalizeIsoDate(const QString& text) {
    if (text == kMissing)
        return text;
    if (!text.contains(u'T'))
        return {};
    return text.section(u'T', 0, 0).replace(u'-', u'/') + " " + text.section(u'T', 1).left(5);
}

} // namespace

int TNT_RSSReader::Parse(const QByteArray& feed) {
    Clear();
    if (!DumpFile.isEmpty() && !feed.isEmpty() && !WriteFileBytes(DumpFile, ToShiftJisFeed(feed)))
        return -1;
    const QByteArray xml = ToUtf8Feed(feed.trimmed());
    QDomDocument document;
    if (!IsWellFormedAndShallow(xml) || !document.setContent(xml, true))
        return -1;
    const QDomElement root = document.documentElement();
    const QDomElement channel = root.firstChildElement();
    if (channel.isNull())
        return -1;
    ChannelTitle = TextOf(Child(channel, "title"), {});
    ChannelLink = TextOf(Child(channel, "link"), {});

    const QString rootName = root.nodeName().toLower();
    if (rootName == "rss" || rootName == "rdf:rdf") {
        ReadRss(root);
    } else if (rootName == "feed" && root.namespaceURI() == kAtom03) {
        ReadAtom(root);
    } else if (rootName == "opml") {
        ReadOpml(root);
    }
    return ItemCount();
}

void TNT_RSSReader::Clear() {
    const QString dumpFile = DumpFile;
    *this = {};
    DumpFile = dumpFile;
}

void TNT_RSSReader::ReadRss(const QDomElement& root) {
    const QString version = root.attribute("version");
    const bool itemsInChannel = version == "2.0" || version == "0.91";
    FeedType = "RSS";
    FeedVersion = itemsInChannel ? version : "1.0";
    for (const QDomElement& element : Children(itemsInChannel ? Child(root, "channel") : root, "item")) {
        const QString date = version == "2.0" ? TextOf(Child(element, "pubDate")) : DublinCoreText(element, "date");
        Items.push_back({
            .Title = TextOf(Child(element, "title")),
            .Link = TextOf(Child(element, "link")),
            .Description = TextOf(Child(element, "description")),
            .Subject = DublinCoreText(element, "subject"),
            .Creator = DublinCoreText(element, "creator"),
            .Publisher = DublinCoreText(element, "publisher"),
            .Date = itemsInChannel ? NormalizeMailDate(date) : NormalizeIsoDate(date),
        });
    }
}

void TNT_RSSReader::ReadAtom(const QDomElement& root) {
    FeedType = "ATOM";
    AtomTitle = TextOf(Child(root, "title"), {});
    AtomLink = Child(root, "link").attribute("href");
    for (const QDomElement& entry : Children(root, "entry")) {
        Items.push_back({
            .Title = TextOf(Child(entry, "title")),
            .Link = Child(entry, "link").attribute("href", kMissing),
            .Date = NormalizeIsoDate(TextOf(Child(entry, "issued"))),
        });
    }
}

void TNT_RSSReader::ReadOpml(const QDomElement& root) {
    FeedType = "OPML";
    OpmlTitle = TextOf(Child(Child(root, "head"), "title"), {});
    for (const QDomElement& outline : Children(Child(root, "body"), "outline")) {
        Items.push_back({
            .Title = outline.attribute("title", kMissing),
            .Link = outline.attribute("htmlUrl", kMissing),
            .Description = outline.attribute("description", kMissing),
            .XmlUrl = outline.attribute("xmlUrl", kMissing),
        });
    }
}

} // namespace norvel
