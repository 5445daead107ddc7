#include "localserver/endpoints/ReplyWriter.h"

#include "foundation/calendar/Dates.h"
#include "platform/Codec.h"

namespace norvel::localserver {
namespace {

enum class TPlace { Text, Attribute };

/// Whether the character must be written as a reference: markup, a control character, which would break the line,
/// and in an attribute a blank, at which the clients' reader splits a tag.
bool NeedsReference(QChar character, TPlace place) {
    switch (character.unicode()) {
    case u'&':
    case u'<':
    case u'>':
    case u'"':
        return true;
    case u' ':
        return place == TPlace::Attribute;
    default:
        return character.unicode() < 0x20 || character.unicode() == 0x7F;
    }
}

/// The text as the dialect carries it, whatever it holds; the clients' reader gives it back as it was.
QString Escaped(const QString& text, TPlace place) {
    if (std::ranges::none_of(text, [place](QChar character) { return NeedsReference(character, place); }))
        return text;
    QString escaped;
    escaped.reserve(text.size() + 16);
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'&':
            escaped += u"&amp;";
            break;
        case u'<':
            escaped += u"&lt;";
            break;
        case u'>':
            escaped += u"&gt;";
            break;
        case u'"':
            escaped += u"&quot;";
            break;
        default:
            if (NeedsReference(character, place))
                escaped += QString("&#%1;").arg(character.unicode());
            else
                escaped += character;
        }
    }
    return escaped;
}

/// The line with its first character other than a blank in its full-width form where the clients would read the line
/// as a block's mark or skip it as a tag.
QString NotAMark(QString line) {
    for (QChar& character : line) {
        if (character == u' ' || character == u'\t')
            continue;
        if (character == u'/' || character == u'<')
            character = character == u'/' ? u'／' : u'＜';
        break;
    }
    return line;
}

/// Block text knows no references: a control character becomes a blank.
QString OnOneLine(QString text) {
    for (QChar& character : text) {
        if (character.unicode() < 0x20 || character.unicode() == 0x7F)
            character = u' ';
    }
    return text;
}

QString StartTag(const char* name, TReplyWriter::TAttributes attributes) {
    QString tag = QString('<') + name;
    for (const auto& [key, value] : attributes)
        tag += QString(" %1=\"%2\"").arg(key, Escaped(value.Text, TPlace::Attribute));
    return tag + '>';
}

QString EndTag(const char* name) {
    return QString("</") + name + '>';
}

int MinuteOfDay(int minutes) {
    return minutes - DayOffsetOf(minutes) * kMinutesPerDay;
}

} // namespace

int DayOffsetOf(int minutes) {
    return (minutes < 0 ? minutes - kMinutesPerDay + 1 : minutes) / kMinutesPerDay;
}

QString ClockText(int minutes) {
    return QTime(0, 0).addSecs(MinuteOfDay(minutes) * 60).toString("H:mm");
}

void TReplyWriter::Line(const QString& line) {
    text_.append(line).append(u"\r\n");
}

TReply TReplyWriter::Reply() const {
    return {EncodeCp932(text_)};
}

TReplyWriter::TScope TReplyWriter::Block(const char* begin, const char* end) {
    Line(begin);
    return {*this, end};
}

void TReplyWriter::Text(const QString& text) {
    Line(NotAMark(OnOneLine(text)));
}

void TReplyWriter::Row(std::initializer_list<TValue> values) {
    QStringList fields;
    for (const TValue& value : values)
        fields << OnOneLine(value.Text);
    Line(NotAMark(fields.join(u'\t')));
}

void TReplyWriter::Field(const QString& key, const TValue& value) {
    Line(key + '\t' + OnOneLine(value.Text));
}

void TReplyWriter::Head(const QDateTime& moment, TAttributes fields, int code) {
    const TScope head = Block("/HEAD", "/EOH");
    Field("SC", code);
    Field("DATE", FormatDate(moment.date()));
    Field("TIME", FormatTime(moment.time()));
    for (const auto& [key, value] : fields)
        Field(key, value);
}

void TReplyWriter::SearchHead(const QDateTime& stamp) {
    Head(stamp, {{"STATUS", "OK"}, {"INFO", 0}});
    { const TScope data = Block("/DATA", "/EOD"); }
    Line(R"(<?xml version="1.0" encoding="Shift_JIS"?>)");
}

TReplyWriter::TScope TReplyWriter::TrainDoc(const QDateTime& stamp, TDocStatus status) {
    SearchHead(stamp);
    return Open("trainDoc", {{"status", int(status)}});
}

TReplyWriter::TScope TReplyWriter::Open(const char* name, TAttributes attributes) {
    Line(StartTag(name, attributes));
    return {*this, EndTag(name)};
}

void TReplyWriter::Leaf(const char* name, const TValue& value, TAttributes attributes) {
    Line(StartTag(name, attributes) + Escaped(value.Text, TPlace::Text) + EndTag(name));
}

void TReplyWriter::Date(const char* name, QDate date, TDayType dayType) {
    const TScope element = Open(name);
    Leaf("year", date.year());
    Leaf("month", date.month());
    Leaf("day", date.day());
    Leaf("weekPattern", WeekPatternOf(dayType));
}

void TReplyWriter::Duration(const char* name, int minutes, const char* type) {
    const TScope element = type ? Open(name, {{"type", type}}) : Open(name);
    Leaf("hour", minutes / 60);
    Leaf("min", minutes % 60);
}

void TReplyWriter::TimeOfDay(int minutes, bool estimated) {
    Duration("time", MinuteOfDay(minutes), estimated ? "estimate" : nullptr);
}

TReplyWriter::TScope TReplyWriter::OpenStation(const char* name, const TNetStation& station) {
    Line(StartTag(name, {{"code", station.Code}}));
    Leaf("stationName", station.Name);
    return {*this, EndTag(name)};
}

void TReplyWriter::Station(const char* name, const TNetStation& station) {
    const TScope element = OpenStation(name, station);
}

} // namespace norvel::localserver
