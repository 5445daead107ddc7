#pragma once

#include "localserver/endpoints/Exchange.h"
#include "localserver/network/Network.h"

#include <QDateTime>

namespace norvel::localserver {

/// The text of an element, field or attribute, given as text or as a whole number.
struct TValue {
    TValue(QString text) : Text(std::move(text)) {}
    TValue(const char* text) : Text(text) {}
    TValue(int number) : Text(QString::number(number)) {}

    QString Text;
};

/// The `status` of a trainDoc.
enum class TDocStatus { Found = 0, UnknownStart = 1, UnknownGoal = 2, NoService = 3, BadVia = 7, NoRoute = 200 };

/// Writes block text and the clients' dialect of XML: one element per line, no empty-element tags. Every text and
/// attribute is escaped here, whatever it holds: in XML by character references (the five of XML, and numeric ones
/// for control characters and for blanks in attributes), in block text, which has none, so that it stays on its line.
class TReplyWriter {
public:
    using TAttributes = std::initializer_list<std::pair<const char*, TValue>>;

    /// Closes a block or an element when it goes out of scope.
    class [[nodiscard]] TScope {
    public:
        TScope(TReplyWriter& writer, QString end) : writer_(writer), end_(std::move(end)) {}
        ~TScope() { writer_.Line(end_); }
        Q_DISABLE_COPY_MOVE(TScope)

    private:
        TReplyWriter& writer_;
        QString end_;
    };

    /// A line of text inside a block: one whose first character would read as a mark or a tag gets that character's
    /// full-width form.
    void Text(const QString& text);
    /// A row of a block: the values, each on the line, separated by tabs.
    void Row(std::initializer_list<TValue> values);
    TReply Reply() const;

    TScope Block(const char* begin, const char* end);
    void Field(const QString& key, const TValue& value);
    /// The HEAD block with the answer code, the moment and any further fields.
    void Head(const QDateTime& moment, TAttributes fields = {}, int code = kAnswerOk);

    /// The HEAD and DATA blocks of a search, and the XML declaration.
    void SearchHead(const QDateTime& stamp);
    TScope TrainDoc(const QDateTime& stamp, TDocStatus status);
    TScope Open(const char* name, TAttributes attributes = {});
    void Leaf(const char* name, const TValue& value, TAttributes attributes = {});
    /// An element with `year`, `month`, `day` and `weekPattern`, the day type of the date in the feed's calendar
    /// (Japan's holidays only in a Japanese feed).
    void Date(const char* name, QDate date, TDayType dayType);
    /// An element with `hour` and `min`; the hours do not wrap at a day.
    void Duration(const char* name, int minutes, const char* type = nullptr);
    /// A `time` element for minutes from some midnight.
    void TimeOfDay(int minutes, bool estimated = false);
    /// Opens an element with the station's code and name.
    TScope OpenStation(const char* name, const TNetStation& station);
    void Station(const char* name, const TNetStation& station);

private:
    /// A line of the reply's structure, as it stands.
    void Line(const QString& line);

    QString text_;
};

/// How many midnights lie between minute 0 and `minutes`; negative before it.
int DayOffsetOf(int minutes);
/// "8:05", whatever the day.
QString ClockText(int minutes);

} // namespace norvel::localserver
