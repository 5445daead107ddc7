#include "localserver/endpoints/Exchange.h"

#include "foundation/calendar/Dates.h"
#include "platform/Codec.h"

namespace norvel::localserver {

TRequest::TRequest(QString path, const QByteArray& query) : path_(std::move(path)) {
    for (const QByteArray& pair : query.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray value = equals < 0 ? QByteArray() : QByteArray::fromPercentEncoding(pair.mid(equals + 1));
        values_[DecodeCp932(equals < 0 ? pair : pair.left(equals))] = DecodeCp932(value);
    }
}

int TRequest::Integer(const QString& key, int least, int most) const {
    bool valid = false;
    const int value = Text(key).toInt(&valid);
    if (!valid || value < least || value > most)
        Refuse(key);
    return value;
}

int TRequest::Integer(const QString& key, int least, int most, int fallback) const {
    return Text(key).isEmpty() ? fallback : Integer(key, least, most);
}

QDate TRequest::Date(const QString& key) const {
    const QDate date = ParseDate(Text(key));
    if (!date.isValid())
        Refuse(key);
    return date;
}

void TRequest::Refuse(const QString& key) const {
    throw TRefusal(kAnswerBadRequest, "BAD PARAMETER " + key);
}

} // namespace norvel::localserver
