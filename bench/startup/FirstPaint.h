#pragma once

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace norvel {

/// Once a main window has been painted, prints the resident memory in kilobytes and ends the process.
class TFirstPaint : public QObject {
public:
    TFirstPaint() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<QMainWindow*>(watched))
            QTimer::singleShot(0, Report);
        return false;
    }

private:
    static void Report() {
        QFile status("/proc/self/status");
        status.open(QIODevice::ReadOnly);
        std::puts(qPrintable(QString(status.readAll()).section("VmRSS:", 1).section("kB", 0, 0).trimmed()));
        std::fflush(stdout);
        std::_Exit(0);
    }
};

} // namespace norvel
