#pragma once

#include "foundation/settings/SettingsFile.h"
#include "mainwindow/startup/RouteFinder.h"
#include "support/Testing.h"
#include "support/controls/Dialogs.h"

#include <QAbstractButton>
#include <QAction>

namespace norvel {

/// The real route finder inside the test's process, on a copy of the suite. A test first prepares the sandbox
/// ("server.txt", settings, tables) and then calls Start. Until "server.txt" says otherwise no server answers.
class TRouteFinderTest : public testing::Test {
protected:
    TRouteFinderTest();

    /// Starts the program, after ending an earlier run, and waits until its window is shown and active.
    void Start(const TStartRequest& request = {});

    /// Ends the program as the tray menu does.
    void Quit();

    const TFolders& Folders() const { return Sandbox.Folders(); }
    TMainContext& Context() { return Program->Context(); }
    TNorvel90C971B8Main& Window() { return Program->Window(); }

    /// The control with this object name; throws when there is none.
    template <class TWidget = QWidget>
    TWidget& Find(const QString& name) {
        if (auto* found = Window().findChild<TWidget*>(name))
            return *found;
        throw std::runtime_error("no control " + name.toStdString());
    }

    void Click(const QString& name);
    void ChooseMenuItem(const QString& name);

    /// Sends a key to the control that has the focus.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});

    TSandbox Sandbox;
    TTestClock Clock{QDateTime(QDate(2026, 6, 10), QTime(10, 0))}; ///< a Wednesday
    TRecordingOpener Opener;
    TMessageRecorder Messages;
    std::unique_ptr<TRouteFinder> Program;
    bool Ended = false;
};

} // namespace norvel
