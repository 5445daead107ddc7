#pragma once

#include <QProcess>
#include <QProcessEnvironment>

struct xcb_connection_t;

namespace norvel {

/// A virtual X display of the test's own, on which every top-level window that a program maps is noted, however
/// briefly it shows. Programs started with `Environment()` draw on it.
class TXDisplay {
public:
    /// Starts the X server on a free display number. Throws TError.
    TXDisplay();
    ~TXDisplay();
    Q_DISABLE_COPY_MOVE(TXDisplay)

    /// The environment of this process with DISPLAY set to this display and Qt drawing through X.
    QProcessEnvironment Environment() const;

    /// How many times a top-level window has been mapped since the last call (or since the start).
    int TakeMappedWindows();

private:
    QProcess server_;
    QString name_;
    xcb_connection_t* connection_ = nullptr;
};

} // namespace norvel
