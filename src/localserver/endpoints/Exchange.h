#pragma once

#include "platform/Error.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <map>

namespace norvel::localserver {

// The answer codes that this server uses.
inline constexpr int kAnswerOk = 0;
inline constexpr int kAnswerWrongDate = 88;
inline constexpr int kAnswerBadRequest = 90;
inline constexpr int kAnswerBadSignature = 91;
inline constexpr int kAnswerFailure = 99;

/// Ends a request with an answer code; the message is the reply's status text.
class TRefusal : public TError {
public:
    TRefusal(int code, const QString& status) : TError(status), Code(code) {}

    int Code;
};

/// A request without its HTTP clothing. What is wrong with a parameter is thrown as a TRefusal.
class TRequest {
public:
    /// `query` is "key=value&…" in code page 932, raw or percent-encoded. "+" is no blank here.
    TRequest(QString path, const QByteArray& query);

    const QString& Path() const { return path_; }
    bool Has(const QString& key) const { return values_.contains(key); }
    QString Text(const QString& key) const { return values_.value(key); }
    QStringList Keys() const { return values_.keys(); }
    int Integer(const QString& key, int least, int most) const;
    /// The same, but an absent or empty parameter is `fallback`.
    int Integer(const QString& key, int least, int most, int fallback) const;
    QDate Date(const QString& key) const;
    [[noreturn]] void Refuse(const QString& key) const;

private:
    QString path_;
    QHash<QString, QString> values_;
};

/// A reply without its HTTP clothing.
struct TReply {
    QByteArray Body;
    std::string ContentType = "text/plain; charset=Shift_JIS";
    std::map<std::string, std::string> Headers;
    int HttpStatus = 200;
};

} // namespace norvel::localserver
