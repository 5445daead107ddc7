#pragma once

#include <QDateTime>

namespace norvel {

/// The computer's local time. Code that depends on the time takes a clock, so that a test can set it.
class TClock {
public:
    virtual ~TClock() = default;

    virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
    QDate Today() const { return Now().date(); }
};

} // namespace norvel
