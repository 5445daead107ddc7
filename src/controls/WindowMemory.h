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

} // namespace norvel
