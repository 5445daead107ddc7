#pragma once

#include "foundation/settings/SettingsFile.h"
#include "mainwindow/Commands.h"
#include "mainwindow/Shell.h"

#include <QDateTime>

class QKeyEvent;

namespace norvel {

/// The areas of a page between which Ctrl+Tab moves.
enum class TFocusZone { None, Inputs, ResultOptions, ResultDetail };

/// Puts a widget and all inside it into a zone. A page's input panel is in TFocusZone::Inputs already.
void SetFocusZone(QWidget* widget, TFocusZone zone);
TFocusZone FocusZoneOf(const QWidget* widget);

/// The input that a station from a list or from the line map is meant for.
enum class TStationSlot { Current, Board, Leave, Via1, Via2, Via3, Via4 };

/// One kind of search: its inputs in the left column, its result on the right, and its commands.
class TSearchPage : public QObject {
    Q_OBJECT

public:
    TCommandSet& Commands() { return commands_; }

    /// The window takes these widgets over. The input panel must fit a width of 190 pixels; it scrolls when too high.
    virtual QWidget* InputPanel() = 0;
    virtual QWidget* ResultPanel() = 0;

    /// What stands in the 24 pixels at the foot of the left column, if anything.
    virtual QWidget* BottomStrip() { return nullptr; }

    /// Sets the date and time inputs, once, when the start-up knows the server's time and the calendar.
    virtual void InitDateTimeInputs(const QDateTime& now) = 0;

    /// The local data is loaded and the window is about to appear for the first time.
    virtual void StartupFinished() {}

    /// The page has become the active one. By default its first input takes the focus.
    virtual void Activate() { FocusFirstInput(); }

    /// The window has appeared, also again after it was hidden.
    virtual void WindowShown() {}

    virtual void FocusFirstInput() = 0;

    /// Does nothing when the zone has nothing to focus.
    virtual void FocusZone(TFocusZone zone) = 0;

    /// Sees each key of the window before the focused control while the page is active and no request runs.
    /// True consumes the key.
    virtual bool HandleKey(const QKeyEvent&) { return false; }

    /// Takes a station or landmark that was picked under "駅をえらぶ".
    virtual void TakeStation(const QString& /*code*/, TStationSlot) {}

    /// What the page remembers in the settings when the window closes.
    virtual TSettingValues ViewSettings() const { return {}; }

    /// Closes and frees the page's own secondary windows, because the main window hides or ends.
    virtual void ReleaseWindows() {}

private:
    TCommandSet commands_;
};

} // namespace norvel
