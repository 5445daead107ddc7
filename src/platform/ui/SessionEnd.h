#pragma once

#include <QObject>

namespace norvel {

/// Tells a program, from the event loop, to save and end: at log-off and on SIGTERM, SIGINT or SIGHUP.
/// Ending comes once; the signals that follow it are let pass while the program closes. A program has one at most.
class TSessionEnd : public QObject {
    Q_OBJECT
public:
    TSessionEnd();
    ~TSessionEnd() override;

signals:
    void Ending();

private:
    int readEnd_ = -1;
};

} // namespace norvel
