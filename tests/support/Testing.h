#pragma once

#include "platform/Clock.h"
#include "platform/Opener.h"
#include "support/Sandbox.h"

#include <QStringList>
#include <QTest>

#include <gmock/gmock.h>
#include <ostream>

// What nearly every test includes.

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(bytes.toStdString());
}

namespace norvel {

/// Handles events until the condition holds. False after a time that only a real fault uses up.
template <class TCondition>
[[nodiscard]] bool WaitUntil(TCondition condition) {
    return QTest::qWaitFor([&] { return static_cast<bool>(condition()); }, 60'000);
}

/// A clock that stands still until it is set.
class TTestClock : public TClock {
public:
    explicit TTestClock(QDateTime time) : Time(std::move(time)) {}

    QDateTime Now() const override { return Time; }

    QDateTime Time;
};

/// An opener that only notes what it was asked to open.
class TRecordingOpener : public TOpener {
public:
    mutable QStringList Opened;
    bool Succeeds = true;

protected:
    bool OpenWithShell(const QString& target) const override {
        Opened.append(target);
        return Succeeds;
    }
};

} // namespace norvel
