#pragma once

#include "foundation/settings/SettingsFile.h"

#include <QWidget>

namespace norvel {

/// Opens a window where it was last time, and follows its normal bounds so that they can be saved.
class TWindowMemory : public QObject {
public:
    /// The settings keys are `prefix` + "Left", "Top", "Width" and "Height", and `stateKey`.
    TWindowMemory(QWidget& window, const TFolders& folders, QString prefix, QString stateKey, QSize defaultSize);

    /// What to write into the settings when the window closes.
    TSettingValues Values() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QString prefix_;
    QString stateKey_;
    QRect bounds_;
};

/// Shows a window that is hidden or minimised, and asks the desktop to put it in front.
void BringToFront(QWidget& window);

/// Puts a window that has not been shown yet beside `owner`, or over it, so that its frame lies within the work area
/// of the owner's screen (`PlaceBeside`); a window that the area cannot hold is made smaller, down to its minimum.
void PlaceBesideOwner(QWidget& window, const QWidget& owner);

} // namespace norvel
