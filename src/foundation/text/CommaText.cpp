#include "foundation/text/CommaText.h"

#include <algorithm>

namespace norvel {
namespace {

bool IsBlank(QChar c) {
    return c <= u' ';
}

void SkipBlanks(const QString& line, qsizetype& at) {
    while (at < line.size() && IsBlank(line[at]))
        ++at;
}

QString ReadQuotedField(const QString& line, qsizetype& at) {
    QString field;
    for (++at; at < line.size(); ++at) {
        if (line[at] == u'"' && (++at == line.size() || line[at] != u'"'))
            break;
        field += line[at];
    }
    return field;
}

QString ReadBareField(const QString& line, qsizetype& at) {
    const qsizetype start = at;
    while (at < line.size() && !IsBlank(line[at]) && line[at] != u',')
        ++at;
    return line.mid(start, at - start);
}

bool NeedsQuotes(const QString& field) {
    return std::any_of(field.begin(), field.end(), [](QChar c) { return IsBlank(c) || c == u',' || c == u'"'; });
}

} // namespace

QStringList SplitCommaText(const QString& line) {
    QStringList fields;
    qsizetype at = 0;
    SkipBlanks(line, at);
    while (at < line.size()) {
        fields << (line[at] == u'"' ? ReadQuotedField(line, at) : ReadBareField(line, at));
        SkipBlanks(line, at);
        if (at < line.size() && line[at] == u',') {
            if (++at == line.size())
                fields << QString();
            SkipBlanks(line, at);
        }
    }
    return fields;
}

QString JoinCommaText(const QStringList& fields) {
    if (fields.size() == 1 && fields[0].isEmpty())
        return QuoteField({});
    QStringList written;
    for (const QString& field : fields)
        written << (NeedsQuotes(field) ? QuoteField(field) : field);
    return written.join(u',');
}

QString QuoteField(const QString& field) {
    return u'"' + QString(field).replace("\"", "\"\"") + u'"';
}

QString JoinQuotedFields(const QStringList& fields) {
    QStringList written;
    for (const QString& field : fields)
        written << QuoteField(field);
    return written.join(u',');
}

QString FindNamedValue(const QStringList& lines, const QString& name) {
    const QString prefix = name + u'=';
    for (const QString& line : lines) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return {};
}

TKeyValue SplitKeyValue(const QString& line, const QString& separator) {
    const qsizetype at = line.indexOf(separator);
    if (at < 0)
        return {};
    return {line.left(at), line.mid(at + separator.size())};
}

} // namespace norvel
