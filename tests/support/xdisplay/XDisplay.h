#pragma once

#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <thread>
#include <vector>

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

    /// Starts a window manager that frames windows (openbox) and waits until it manages the screen.
    void StartWindowManager();
    /// Starts a window manager of the test's own, a slow one: it frames a window where the window stands when it is
    /// mapped, and carries out what a program asks of a window's place and size only a while later, so that on its way
    /// into the frame a window is first reported where it stood. A withdrawn window is given back at the screen's
    /// corner.
    void StartSlowWindowManager();
    /// Starts a notification area (a system tray) on the display and waits until it holds the tray's selection.
    void StartTray();
    /// Whether a top-level window whose title contains `title` is on the screen.
    bool IsShown(const QString& title);
    /// Asks every top-level window whose title contains `title` to close, as its close button does; returns how many.
    int CloseWindows(const QString& title);

private:
    unsigned Atom(const char* name);
    QString Title(unsigned window);
    std::vector<unsigned> TopLevelWindows(const QString& title);

    QProcess server_;
    QProcess tray_;
    QProcess windowManager_;
    std::atomic<bool> stopping_ = false;
    std::thread slowWindowManager_;
    QString name_;
    xcb_connection_t* connection_ = nullptr;
};

/// A look at the display that DISPLAY names, from a program that draws on it: what the window manager has done with
/// one of its windows, as the X server tells it rather than as the toolkit last heard it.
class TXWindowProbe {
public:
    /// Connects to the display. Throws TError.
    TXWindowProbe();
    ~TXWindowProbe();
    Q_DISABLE_COPY_MOVE(TXWindowProbe)

    /// Whether `window` stands in a frame of the window manager, its top left corner at `at` on the screen.
    bool IsFramedAt(unsigned window, QPoint at);

private:
    xcb_connection_t* connection_ = nullptr;
};

} // namespace norvel
