#pragma once

#include <QString>

#include <vector>

class QDomElement;

namespace norvel {

/// One item of a feed. A value that the item lacks is a single blank.
struct TFeedItem {
    QString Title = " ";
    QString Link = " ";
    QString Description = " ";
    QString Subject = " ";
    QString Creator = " ";
    QString Publisher = " ";
    QString Date = " "; ///< "2005/12/12 10:00"
    QString XmlUrl = " ";
};

/// A news feed in RSS 0.91, 1.0 or 2.0, Atom 0.3 or OPML.
class TNT_RSSReader {
public:
    /// Reads the bytes in the encoding that they declare. The number of items, or -1 when they are no feed.
    int Parse(const QByteArray& feed);
    /// Empties everything but DumpFile.
    void Clear();
    int ItemCount() const { return static_cast<int>(Items.size()); }

    QString DumpFile; ///< when set, Parse also saves the feed there in Shift-JIS

    QString FeedType;    ///< "RSS", "ATOM", "OPML" or empty
    QString FeedVersion; ///< of RSS
    QString ChannelTitle;
    QString ChannelLink;
    QString AtomTitle;
    QString AtomLink;
    QString OpmlTitle;
    std::vector<TFeedItem> Items;

private:
    void ReadRss(const QDomElement& root);
    void ReadAtom(const QDomElement& root);
    void ReadOpml(const QDomElement& root);
};

} // namespace norvel
